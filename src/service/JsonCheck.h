#pragma once

// What Qt's JSON reader lets pass: a key given twice in one object (it keeps
// the last one quietly, so a client's mistake would reach a unit).

#include <QByteArray>
#include <QString>

// The first key that appears twice in one object, as a path ("preset.mic.gain");
// empty when there is none. text must already be valid JSON.
QString DuplicateKey(const QByteArray& text);
