#pragma once

// Black or white text, whichever reads better on a coloured background.

#include <QColor>

// By the contrast the eye sees, not by HSL lightness: pure blue and pure
// yellow have the same lightness, yet only white text reads on the blue.
QColor TextColourOn(const QColor& background);
