#include "unit/DiskFiles.h"

#include <QString>

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>

namespace {

// Every name comes back as its bytes; a valid UTF-8 name reads as Qt reads
// it, so names from a file dialog mean the same file.
TEST(FileNameBytes, EveryNameSurvivesTheTripThroughAString)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        bool utf8;
    };
    const Case cases[] = {
        { "plain", "room.prs", true },
        { "two, three and four byte forms", "caf\xc3\xa9 \xe4\xb8\xad \xf0\x9f\x8e\xa4.prs", true },
        { "highest code point", "\xf4\x8f\xbf\xbf", true },
        { "bytes that are no UTF-8", "\xff\xfe.prs", false },
        { "Latin-1", "caf\xe9.prs", false },
        { "cut short", "a\xe4\xb8", false },
        { "overlong slash", "\xc0\xaf", false },
        { "overlong three bytes", "\xe0\x80\xaf", false },
        { "an encoded surrogate", "\xed\xa0\x80", false },
        { "past U+10FFFF", "\xf4\x90\x80\x80", false },
        { "a lone continuation", "x\x80y", false },
        { "escape next to a pair", "\xf0\x9f\x8e\xa4\xdc", false },
    };
    std::set<std::u16string> decoded;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = DecodeFileName(c.bytes);
        EXPECT_EQ(EncodeFileName(name).toStdString(), c.bytes.toStdString());
        EXPECT_EQ(name == QString::fromUtf8(c.bytes), c.utf8);
        EXPECT_EQ(name.contains(QChar(0xFFFD)), false);
        decoded.insert(name.toStdU16String());
    }
    EXPECT_EQ(decoded.size(), std::size(cases));
}

TEST(FileNameBytes, TextThatNoNameDecodesToStillEncodes)
{
    // A lone high surrogate cannot come from a name; it must not eat the
    // character after it.
    const QString text = QString(QChar(0xD800)) + QStringLiteral("a");
    EXPECT_EQ(EncodeFileName(text).toStdString(),
        "\xef\xbf\xbd"
        "a");
}

} // namespace
