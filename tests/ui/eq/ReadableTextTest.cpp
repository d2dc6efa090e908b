/*
 * Checks that TextColourOn picks black or white text for a background, whichever stands out more.
 * The near cases matter most: grey 128, 128, 128 expects black, while the green 0, 128, 0 expects
 * white.
 */
#include "ui/eq/ReadableText.h"

#include <gtest/gtest.h>

TEST(ReadableText, TextTakesTheColourOfHigherContrast)
{
    struct Case {
        QColor background;
        Qt::GlobalColor text;
    };
    // The band colours of the PEQ rows, and the extremes.
    const Case cases[] = {
        { { 255, 0, 0 }, Qt::black },
        { { 255, 255, 0 }, Qt::black },
        { { 255, 0, 255 }, Qt::black },
        { { 0, 255, 255 }, Qt::black },
        { { 0, 0, 255 }, Qt::white },
        { { 166, 202, 240 }, Qt::black },
        { { 128, 0, 128 }, Qt::white },
        { { 0, 128, 128 }, Qt::white },
        { { 128, 0, 0 }, Qt::white },
        { { 128, 128, 128 }, Qt::black },
        { { 128, 128, 0 }, Qt::black },
        { { 0, 0, 128 }, Qt::white },
        { { 0, 128, 0 }, Qt::white },
        { { 0, 0, 0 }, Qt::white },
        { { 255, 255, 255 }, Qt::black },
    };
    for (const Case& c : cases) {
        // Names the background, such as #ff0000, in a failure, since the loop shares one
        // EXPECT_EQ.
        SCOPED_TRACE(c.background.name().toStdString());
        EXPECT_EQ(TextColourOn(c.background), QColor(c.text));
    }
}
