#include "ui/eq/ReadableText.h"

#include <cmath>

namespace {

// sRGB channel to linear light.
double Linear(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Relative luminance, as the WCAG contrast ratio uses it.
double Luminance(const QColor& colour)
{
    return 0.2126 * Linear(colour.red()) + 0.7152 * Linear(colour.green())
        + 0.0722 * Linear(colour.blue());
}

} // namespace

QColor TextColourOn(const QColor& background)
{
    const double l = Luminance(background);
    const double onBlack = (l + 0.05) / 0.05;
    const double onWhite = 1.05 / (l + 0.05);
    return onBlack >= onWhite ? QColor(Qt::black) : QColor(Qt::white);
}
