#pragma once

// Names kept as the bytes the system or a file gives: Qt's decoding turns
// bytes that are not UTF-8 into U+FFFD, and two such names into one.

#include <QByteArray>
#include <QString>

// UTF-8 is decoded as usual; each byte that is not part of valid UTF-8
// becomes U+DC80..U+DCFF, which no valid name decodes to, so every name
// comes back as the same bytes.
QString DecodeFileName(const QByteArray& bytes);
QByteArray EncodeFileName(const QString& name);

// A name as rooms are told apart (the rooms file, the schedule): without
// case, byte for byte where the name holds bytes kept by DecodeFileName.
QString RoomNameKey(const QString& name);
