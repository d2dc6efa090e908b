/*
 * Lays out presets as printed pages and paints them on a painter or into a PDF. The RoomSheet
 * constructor decides once which title or channel block goes on which page and at what height;
 * PaintPage, PlotRects and PageCount then read that plan. The plan reserves space by the same
 * constants, band counts and setting lists that the painting uses, so a change to what is drawn
 * needs the matching change in ChannelHeight or kTitleHeight. All positions are in points, and
 * WriteRoomSheet sets up the PDF so that one painter unit is one point.
 */
#include "paint/RoomSheet.h"

#include "editor/FieldText.h"
#include "editor/PresetCurves.h"
#include "editor/StringTable.h"
#include "paint/ResponsePicture.h"
#include "unit/DiskFiles.h"
#include "unit/PresetNames.h"

#include <QBuffer>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace {

constexpr double kMargin = 36.0; // points
constexpr double kTitleHeight = 104.0;
constexpr double kHeadingHeight = 16.0;
constexpr double kPlotHeight = 150.0;
constexpr double kPlotLogicalWidth = 760.0;
constexpr double kGap = 6.0;
constexpr double kRowHeight = 10.0;
constexpr double kTableFont = 7.5;
constexpr double kBlockGap = 14.0;
constexpr double kFooterHeight = 14.0;
constexpr int kPdfResolution = 72; // one unit a point
// The pages in the order the window shows them.
constexpr int kChannels[] = { 0, 1, 2, 3, 4, 6 };
// Indexed by channel tag, like kChannelKeys below, so both need an entry for tag 5 although
// kChannels does not list it. The ids do not rise in step with the tags and cannot be computed
// from them.
constexpr int kChannelTitleIds[] = { 30116, 30117, 30118, 30119, 30121, 30120, 30122 };
constexpr const char* kChannelKeys[]
    = { "mic", "music", "lr", "center", "woofer", "aux", "effect" };

// The suffix is compared whole, and first and second are string table ids whose texts are joined
// into one caption.
struct Caption {
    const char* suffix;
    int first;
    int second; // 0: none
};

// What each value is called on the pages, by the key's end.
const Caption kCaptions[] = {
    { "gain", 30046, 0 },
    { "limit", 30054, 0 },
    { "fbt", 30058, 0 },
    { "inv", 30083, 0 },
    { "lowcut.type", 30124, 0 },
    { "lowcut.freq", 30057, 0 },
    { "highcut.type", 30125, 0 },
    { "highcut.freq", 30080, 0 },
    { "balance", 30066, 0 },
    { "delay", 30048, 0 },
    { "delay.left", 30070, 0 },
    { "delay.right", 30126, 0 },
    { "comp.ratio", 30092, 30097 },
    { "comp.attack", 30092, 30094 },
    { "comp.release", 30092, 30095 },
    { "comp.threshold", 30092, 30093 },
    { "agc", 30081, 0 },
    { "miceffect", 30096, 0 },
    { "echo.delay", 30113, 30048 },
    { "echo.repeat", 30113, 30049 },
    { "echo.level", 30047, 0 },
    { "echo.double", 30113, 30105 },
    { "echo.inv", 30113, 30083 },
    { "reverb.predelay", 30115, 30050 },
    { "reverb.time", 30115, 30051 },
    { "reverb.level", 30052, 0 },
    { "reverb.exciter", 30115, 30110 },
    { "reverb.inv", 30115, 30083 },
    { "level", 30046, 0 },
    { "source", 30064, 0 },
    { "mute", 30024, 0 },
    { "backup", 30098, 0 },
};

// "echo.delay" joins texts 30113 and 30048, with a space between them except in Chinese. "dvdgain"
// and "bgmgain" are built from their first three letters, as in "DVD" plus text 30046. A suffix
// found nowhere is returned as it is, so a field without a caption still shows up on the sheet.
QString FieldCaption(const std::string& suffix, Language language)
{
    for (const Caption& c : kCaptions) {
        if (suffix != c.suffix)
            continue;
        QString text = LoadText(c.first, language).trimmed();
        if (c.second != 0)
            text += (IsChinese(language) ? QString() : QStringLiteral(" "))
                + LoadText(c.second, language).trimmed();
        return text;
    }
    if (suffix == "dvdgain" || suffix == "bgmgain")
        return QString::fromStdString(suffix.substr(0, 3)).toUpper() + QLatin1Char(' ')
            + LoadText(30046, language).trimmed();
    return QString::fromStdString(suffix);
}

bool IsBandKey(const std::string& suffix)
{
    // Searching backwards from position 0 can match at the start alone, which makes this a prefix
    // test.
    return suffix.rfind("peq", 0) == 0;
}

// The values of a channel that are not its bands, in the file's order.
std::vector<const FieldInfo*> ChannelSettings(int channelTag)
{
    // The dot belongs to the prefix: without it a channel key would also match longer keys that
    // begin with the same letters.
    const std::string prefix = std::string(kChannelKeys[channelTag]) + '.';
    std::vector<const FieldInfo*> fields;
    for (const FieldInfo& field : PresetFields()) {
        if (field.key.rfind(prefix, 0) == 0 && !IsBandKey(field.key.substr(prefix.size())))
            fields.push_back(&field);
    }
    return fields;
}

// An unknown key gives an empty text, which leaves a blank cell instead of stopping the page.
QString Value(const PresetRecord& record, const std::string& key)
{
    const FieldInfo* field = FindField(key);
    return field != nullptr ? FieldText(*field, record).trimmed() : QString();
}

// The size is multiplied by four to suit DrawText: 7.5 points become 30 pixels, which its scale of
// 0.25 brings back to 7.5. A font from here used with a plain drawText would come out four times
// too large.
QFont SheetFont(const QString& family, double points, bool bold = false)
{
    QFont font;
    if (!family.isEmpty())
        font.setFamily(family);
    // At 72 dots an inch a pixel is a point; pixel sizes keep the metrics
    // of layout and page alike.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(points * 4))));
    font.setBold(bold);
    return font;
}

// Text at a quarter of the font's pixel size: sizes below a pixel are not
// possible, so the sheet's fonts are four times larger and drawn scaled.
void DrawText(QPainter& painter, const QRectF& box, const QFont& font, const QString& text,
    int flags = Qt::AlignLeft | Qt::AlignVCenter)
{
    painter.save();
    painter.setFont(font);
    painter.translate(box.topLeft());
    painter.scale(0.25, 0.25);
    // The box grows by the factor the scale takes away, so a 90 by 12 box is passed as 360 by 48.
    // The single-line flag turns line breaks in a value into spaces, which keeps it within its
    // row.
    painter.drawText(
        QRectF(0, 0, box.width() * 4, box.height() * 4), flags | Qt::TextSingleLine, text);
    painter.restore();
}

} // namespace

QString SheetFontFamily()
{
    // The static runs the search on the first call and keeps the answer, even an empty one, so the
    // font is registered once however many sheets are made.
    static const QString family = [] {
        for (const char* path : { "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
                 "/usr/share/fonts/wqy-microhei/wqy-microhei.ttc" }) {
            if (!QFile::exists(QString::fromLatin1(path)))
                continue;
            const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(path));
            // A file that cannot be loaded gives id -1 and no families, and the search goes on to
            // the next path.
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (!families.isEmpty())
                return families.first();
        }
        return QString();
    }();
    return family;
}

RoomSheet::RoomSheet(SheetInfo sheetInfo)
    : info(std::move(sheetInfo))
    , family(SheetFontFamily())
{
    // Must come last, since the layout reads info for the page size and the sections. Nothing
    // changes info afterwards, so the planned pages stay valid for the life of the sheet.
    LayOutPages();
}

QString RoomSheet::Text(int id) const
{
    return LoadText(id, info.language).trimmed();
}

QSizeF RoomSheet::PageSize() const
{
    return QPageSize(info.page).size(QPageSize::Point);
}

// The bands need one row more than their count for the column heads; the settings have none. Nine
// bands beside six settings take max(10, 6) rows, so 16 + 150 + 6 + 100 = 272 points. The gap to
// the next channel is not included.
double RoomSheet::ChannelHeight(int channelTag) const
{
    const double bandRows = BandCount(channelTag) + 1;
    const double settingRows = static_cast<double>(ChannelSettings(channelTag).size());
    return kHeadingHeight + kPlotHeight + kGap + std::max(bandRows, settingRows) * kRowHeight;
}

// Each section starts a page; a channel that does not fit goes to the next.
void RoomSheet::LayOutPages()
{
    // On A4, 842 points high, this is 842 - 36 - 14 = 792. The footer starts at 806, so a strip of
    // 14 points stays free above it.
    const double bottom = PageSize().height() - kMargin - kFooterHeight;
    for (int s = 0; s < static_cast<int>(info.sections.size()); ++s) {
        pages.push_back({});
        double top = kMargin;
        pages.back().items.push_back({ Part::Title, s, -1, top });
        top += kTitleHeight;
        for (const int tag : kChannels) {
            const double height = ChannelHeight(tag);
            // With channels 272 high on A4, the first starts at 36 + 104 = 140 and the second at
            // 426, ending at 698. The third would start at 712 and end at 984, past 792, so it
            // opens a new page at 36.
            if (top + height > bottom && !pages.back().items.empty()) {
                pages.push_back({});
                top = kMargin;
            }
            pages.back().items.push_back({ Part::Channel, s, tag, top });
            top += height + kBlockGap;
        }
    }
}

// Repeats the place PaintChannel gives its plot, below the heading and across the width between
// the margins, so the two must change together. A page out of range gives an empty list.
std::vector<QRectF> RoomSheet::PlotRects(int page) const
{
    std::vector<QRectF> rects;
    if (page < 0 || page >= PageCount())
        return rects;
    const double width = PageSize().width() - 2 * kMargin;
    for (const Item& item : pages[static_cast<std::size_t>(page)].items) {
        if (item.part == Part::Channel)
            rects.emplace_back(kMargin, item.top + kHeadingHeight, width, kPlotHeight);
    }
    return rects;
}

void RoomSheet::PaintPage(QPainter& painter, int page) const
{
    if (page < 0 || page >= PageCount())
        return;
    // The painter may stand on an image with any content, so the page is made white before
    // anything is drawn.
    painter.fillRect(QRectF(QPointF(0, 0), PageSize()), Qt::white);
    for (const Item& item : pages[static_cast<std::size_t>(page)].items) {
        const SheetSection& section = info.sections[static_cast<std::size_t>(item.section)];
        if (item.part == Part::Title)
            PaintTitle(painter, section, item.top);
        else
            PaintChannel(painter, section, item.channelTag, item.top);
    }
    PaintFooter(painter, page);
}

void RoomSheet::PaintTitle(QPainter& painter, const SheetSection& section, double top) const
{
    const double width = PageSize().width() - 2 * kMargin;
    painter.setPen(Qt::black);
    DrawText(painter, QRectF(kMargin, top, width, 24), SheetFont(family, 16, true),
        Text(TextId::RoomSheet) + QStringLiteral(" \u2014 ") + info.source);
    // A preset without a name is shown as a dash, after its slot and two spaces when the slot is
    // known.
    const QString name = PresetNameForDisplay(section.record.name);
    QString preset = section.slot.isEmpty() ? QString() : section.slot + QStringLiteral("  ");
    preset += name.isEmpty() ? QStringLiteral("-") : name;
    struct Line {
        QString caption;
        QString value;
    };
    std::vector<Line> lines {
        { Text(TextId::SheetFile), info.source },
        { Text(TextId::SheetPreset), preset },
        { Text(TextId::SheetDate), info.date.toString(Qt::ISODate) },
    };
    if (!info.unitVersion.isEmpty())
        lines.push_back({ Text(TextId::SheetUnitVersion), info.unitVersion });
    // The device-wide values that belong to no channel.
    QString settings;
    for (const char* key : { "mute", "backup" }) {
        if (!settings.isEmpty())
            settings += QStringLiteral("    ");
        settings
            += FieldCaption(key, info.language) + QStringLiteral(": ") + Value(section.record, key);
    }
    lines.push_back({ Text(TextId::SheetSettings), settings });
    const QFont bold = SheetFont(family, 9, true);
    const QFont plain = SheetFont(family, 9);
    // Text starts 28 below the top and takes 12 a line. With the unit version there are five
    // lines, so the rule lands at 28 + 60 + 4 = 92, inside the 104 of kTitleHeight. One more line
    // would put it at 104, right on the first channel's heading.
    double y = top + 28;
    for (const Line& line : lines) {
        DrawText(painter, QRectF(kMargin, y, 90, 12), bold, line.caption);
        DrawText(painter, QRectF(kMargin + 92, y, width - 92, 12), plain, line.value);
        y += 12;
    }
    painter.setPen(QPen(Qt::black, 0.8));
    painter.drawLine(QPointF(kMargin, y + 4), QPointF(kMargin + width, y + 4));
}

void RoomSheet::PaintChannel(
    QPainter& painter, const SheetSection& section, int channelTag, double top) const
{
    const double width = PageSize().width() - 2 * kMargin;
    painter.setPen(Qt::black);
    DrawText(painter, QRectF(kMargin, top, width, kHeadingHeight - 2), SheetFont(family, 11, true),
        Text(kChannelTitleIds[channelTag]));

    // The plot as the window lays it out at a window-like width, scaled.
    const QRectF plotBox(kMargin, top + kHeadingHeight, width, kPlotHeight);
    // On A4 the box is 595 - 72 = 523 wide, so the scale is about 0.69 and the picture is laid out
    // 760 by 218 to fill 523 by 150.
    const double scale = plotBox.width() / kPlotLogicalWidth;
    PlotPicture picture;
    ShowChannel(picture, channelTag, section.record);
    // This font is drawn inside the scaled plot and not through DrawText, so it keeps its plain
    // pixel size and shrinks along with the curves.
    QFont labels = PlotLabelFont();
    if (!family.isEmpty())
        labels.setFamily(family);
    picture.LayOut(QSize(static_cast<int>(kPlotLogicalWidth),
                       static_cast<int>(std::lround(plotBox.height() / scale))),
        labels);
    painter.save();
    painter.translate(plotBox.topLeft());
    painter.scale(scale, scale);
    picture.Paint(painter, PaperColours());
    painter.restore();

    // Bands on the left, the channel's other values on the right.
    const std::string key = kChannelKeys[channelTag];
    const QFont head = SheetFont(family, kTableFont, true);
    const QFont cell = SheetFont(family, kTableFont);
    double y = plotBox.bottom() + kGap;
    const int bands = BandCount(channelTag);
    const double bandWidth = width * 0.55;
    // Shares of bandWidth that add up to 1, one for each entry of headIds. The row lambda indexes
    // them by cell, so a row must not have more than six texts.
    const double columns[] = { 0.12, 0.24, 0.22, 0.12, 0.16, 0.14 };
    const int headIds[] = { TextId::SheetBand, TextId::SheetType, TextId::SheetFrequency,
        TextId::SheetQ, TextId::SheetGain, TextId::SheetBypass };
    const auto row = [&](double rowTop, const QFont& font, const QStringList& texts) {
        double x = kMargin;
        for (int c = 0; c < texts.size(); ++c) {
            const double w = bandWidth * columns[c];
            DrawText(painter, QRectF(x, rowTop, w - 2, kRowHeight), font, texts[c]);
            x += w;
        }
    };
    if (bands > 0) {
        QStringList heads;
        for (const int id : headIds)
            heads << Text(id);
        row(y, head, heads);
        // Bands count from 0 here and in the bypass array, but from 1 in the keys and on paper: b
        // = 0 reads "mic.peq1.type" for the first channel and sits one row below the heads. The
        // bypass array has room for nine bands, which BandCount must not exceed.
        for (int b = 0; b < bands; ++b) {
            const std::string band = key + ".peq" + std::to_string(b + 1) + '.';
            const bool bypassed
                = section.bypass[static_cast<std::size_t>(channelTag)][static_cast<std::size_t>(b)];
            row(y + (b + 1) * kRowHeight, cell,
                { QString::number(b + 1), Value(section.record, band + "type"),
                    Value(section.record, band + "freq"), Value(section.record, band + "q"),
                    Value(section.record, band + "gain"),
                    ScaleText(FieldScale::OnOff, bypassed ? 1 : 0).trimmed() });
        }
    }
    const double left = kMargin + bandWidth + 10;
    const double rest = width - bandWidth - 10;
    // The settings start level with the band heads, not below them, which is why ChannelHeight
    // adds no extra row for them.
    double settingTop = y;
    for (const FieldInfo* field : ChannelSettings(channelTag)) {
        // Cuts off the channel key and its dot, so "mic.gain" becomes "gain". ChannelSettings
        // returns just keys with that prefix, so the position is within the text.
        const std::string suffix = field->key.substr(key.size() + 1);
        DrawText(painter, QRectF(left, settingTop, rest * 0.55, kRowHeight), head,
            FieldCaption(suffix, info.language));
        DrawText(painter, QRectF(left + rest * 0.55, settingTop, rest * 0.45, kRowHeight), cell,
            FieldText(*field, section.record).trimmed());
        settingTop += kRowHeight;
    }
}

void RoomSheet::PaintFooter(QPainter& painter, int page) const
{
    const QSizeF size = PageSize();
    painter.setPen(Qt::darkGray);
    // The box hangs below the content area, in the bottom margin. The arg calls apply to the page
    // number text alone, so a percent sign in the source name is left as it is.
    DrawText(painter,
        QRectF(kMargin, size.height() - kMargin, size.width() - 2 * kMargin, kFooterHeight),
        SheetFont(family, 7),
        info.source + QStringLiteral("    ") + Text(TextId::SheetPage)
            + QStringLiteral(" %1 / %2").arg(page + 1).arg(PageCount()),
        Qt::AlignRight | Qt::AlignVCenter);
}

QString WriteRoomSheet(const QString& path, const RoomSheet& sheet)
{
    // The PDF is built in memory first, so a painter that cannot start returns before the file at
    // path is touched. The inner block destroys painter, writer and buffer before the bytes are
    // read.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        // Resolution, page size and margins have to be set before the painter begins, as they fix
        // its coordinates. The margins are zero because the sheet's positions already contain
        // kMargin.
        writer.setResolution(kPdfResolution);
        writer.setPageSize(QPageSize(sheet.PageSize(), QPageSize::Point));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setTitle(QStringLiteral("Room sheet"));
        writer.setCreator(QStringLiteral("tunsora"));
        QPainter painter;
        if (!painter.begin(&writer))
            return QStringLiteral("cannot start the PDF");
        for (int page = 0; page < sheet.PageCount(); ++page) {
            // The writer opens the first page itself when painting begins; a call for page 0 would
            // put a blank page in front.
            if (page > 0)
                writer.newPage();
            sheet.PaintPage(painter, page);
        }
        painter.end();
    }
    return ReplaceFile(path, ByteVector(bytes.begin(), bytes.end()));
}
