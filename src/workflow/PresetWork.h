#pragma once

// The work on the working set beside the unit store: the A/B compare sets,
// the set the unit last reported, and the preset file the set came from or
// went to, which tells whether there is unsaved work and what a sheet of the
// set is headed with. The working set itself stays in the unit store.

#include "editor/WorkingSets.h"
#include "unit/PresetRecord.h"

#include <QString>

#include <optional>

class PresetWork {
public:
    // The open file as an undo step of Open puts it back.
    struct FileState {
        QString file;
        std::optional<PresetImage> fileImage;
        PresetImage saved {};
        bool fromFile = false;
    };

    WorkingSets& Sets() { return sets; }
    const WorkingSets& Sets() const { return sets; }
    // The preset file the working set came from or went to; empty for none.
    const QString& OpenFile() const { return file; }
    // The working set came from a file, not from a preset of the unit.
    bool FromFile() const { return fromFile; }
    bool Modified(const PresetRecord& live) const { return sets.Modified(live); }

    // live was opened from path, which holds image.
    void FileOpened(const QString& path, const PresetRecord& live, const PresetImage& image);
    // live was saved to path as image.
    void FileSaved(const QString& path, const PresetRecord& live, const PresetImage& image);
    // The unit stored, recalled or read the preset live: the unit holds it
    // now, and without a file a store loses nothing.
    void PresetShown(const PresetRecord& live);
    // The unit's set was read at a connect. changed: it is not the set the
    // history last saw, so the unit's preset runs now, not the file.
    void UnitSetRead(const PresetRecord& read, bool changed);

    // The open file's name while live is what the file holds; empty
    // otherwise (a file's name on other values would mislabel them).
    QString FileNameOf(const PresetImage& live) const;

    FileState State() const;
    void Restore(const FileState& state);

private:
    WorkingSets sets;
    QString file;
    std::optional<PresetImage> fileImage; // what file holds
    bool fromFile = false;
};
