/*
 * Keeps the compare sets and their saved mark in line with the open file's path and image as files
 * are opened or saved and the unit reports presets. State and Restore carry the file, its image,
 * the saved mark and the origin flag through undo, but not the unit's set.
 */
#include "workflow/PresetWork.h"

#include <QFileInfo>

void PresetWork::FileOpened(const QString& path, const PresetRecord& live, const PresetImage& image)
{
    sets.MarkSaved(live);
    fromFile = true;
    file = path;
    fileImage = image;
}

void PresetWork::FileSaved(const QString& path, const PresetRecord& live, const PresetImage& image)
{
    // fromFile stays as it was: saving a unit's preset to a file does not make the file its
    // origin.
    sets.MarkSaved(live);
    file = path;
    fileImage = image;
}

void PresetWork::PresetShown(const PresetRecord& live)
{
    fromFile = false;
    sets.SetUnitSet(live);
    // Without a file the unit is where the work is kept.
    if (file.isEmpty())
        sets.MarkSaved(live);
}

void PresetWork::UnitSetRead(const PresetRecord& read, bool changed)
{
    if (changed) {
        // The unit's preset is what runs now, not the file.
        file.clear();
        fileImage.reset();
        sets.Reset(read);
        return;
    }
    sets.SetUnitSet(read);
    sets.MarkSaved(read);
}

QString PresetWork::FileNameOf(const PresetImage& live) const
{
    if (file.isEmpty() || !fileImage || *fileImage != live)
        return QString();
    return QFileInfo(file).fileName();
}

PresetWork::FileState PresetWork::State() const
{
    return { file, fileImage, sets.SavedImage(), fromFile };
}

void PresetWork::Restore(const FileState& state)
{
    file = state.file;
    fileImage = state.fileImage;
    sets.SetSavedImage(state.saved);
    fromFile = state.fromFile;
}
