#pragma once

// File names as the bytes the system keeps, and whole-file reads and writes
// on them. Qt's file classes turn a name that is not UTF-8 into another name,
// so these go to the system directly.

#include "link/ByteNames.h"
#include "link/Bytes.h"

#include <QByteArray>
#include <QString>

#include <cstddef>

struct FileRead {
    bool ok = false;
    QString reason; // why not, when not ok
    ByteVector bytes;
};

// At most limit bytes of a regular file. Anything else (a FIFO, a device, a
// folder) is refused without waiting on it.
FileRead ReadRegularFile(const QString& path, std::size_t limit);

// The system's text for an errno value.
QString SystemReason(int error);

// The folder a path's file is in: "." for a bare name.
QString FolderOf(const QString& path);
// True for an existing folder, or a link to one.
bool IsFolder(const QString& path);
// Both name one existing file, however spelt or linked.
bool SameFile(const QString& a, const QString& b);

// Each returns why it failed, or an empty text when it did not.
// Creates and removes a file in folder: the only test that also holds for
// root, read-only mounts and access control lists.
QString ProbeWritableFolder(const QString& folder);
// An existing path must be a regular file that may be written.
QString CheckReplaceable(const QString& path);
// Writes a new file beside path and renames it over path, so the old file
// stays whole until every byte is on disk. A link is followed and an old
// file keeps its permissions.
QString ReplaceFile(const QString& path, const ByteVector& bytes);
