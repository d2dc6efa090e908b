// The pictures of a setting as a user gets them: response images and room
// sheets made by tunsora-cli and read back with poppler's tools, and the
// window's plot repainted in pieces.

#include "../support/TestFiles.h"
#include "editor/FieldText.h"
#include "editor/PresetCurves.h"
#include "eq/FreqScale.h"
#include "eq/Plot.h"
#include "eq/ResponseMath.h"
#include "paint/ResponsePicture.h"
#include "paint/RoomSheet.h"
#include "ui/eq/LMyFFTDraw.h"
#include "unit/DeviceBlock.h"
#include "unit/PresetFiles.h"

#include <QApplication>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

// A run that ends in a crash is reported as -1, which no expected exit code in these tests equals.
struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Blocks the calling test until the program ends or 60 seconds have passed, so no event loop has
// to run around it. Output is read after the wait, when QProcess has buffered both streams, and is
// decoded as UTF-8 because the Chinese titles come back through standard output.
ToolRun Start(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return { p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
        QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError()) };
}

ToolRun Cli(const QStringList& args)
{
    return Start(TUNSORA_CLI, args);
}

// scripts/setup installs poppler-utils; without it these tests cannot look.
QString Poppler(const char* tool)
{
    // findExecutable searches PATH and gives an empty string when the tool is absent. The check is
    // an EXPECT because gtest's ASSERT macros can return only from void functions, so the empty
    // path is still handed on and the caller's own checks run too.
    const QString path = QStandardPaths::findExecutable(QLatin1String(tool));
    EXPECT_FALSE(path.isEmpty()) << tool << " not found: scripts/setup installs poppler-utils";
    return path;
}

// Finds the line of pdfinfo's output that starts with "Pages:" and converts what follows those six
// characters, so "Pages:   2" gives 2. Without such a line the answer is -1, which fails both the
// lower bound and the comparisons with a page count.
int PdfPages(const QString& pdf)
{
    const ToolRun info = Start(Poppler("pdfinfo"), { pdf });
    for (const QString& line : info.out.split('\n')) {
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    }
    return -1;
}

QString PdfText(const QString& pdf, const QStringList& options = {})
{
    // The lone "-" makes pdftotext write to standard output instead of a file beside the PDF.
    // Options have to stand before the file name.
    return Start(Poppler("pdftotext"), options + QStringList { pdf, "-" }).out;
}

bool WritePreset(const QString& path, const PresetRecord& record)
{
    const ByteVector bytes = BuildPresetFile(ToPresetImage(record));
    return WriteAll(path,
        QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size())));
}

// A music page with one peak and the other bands flat.
PresetRecord OnePeak(int gainIndex, int freqIndex)
{
    // Gain is held as an index of half decibels, 2 * dB + 24, so the 24 given to the music bands
    // is 0 dB. Index 2 of the array is the band the fields call music.peq3, and its peak is then
    // the one feature of the music curve.
    PresetRecord record = DefaultPreset();
    record.name = MakePresetName("ROOM7");
    for (Band& band : record.inBPeq)
        band.gain = 24;
    record.inBPeq[2] = Band { static_cast<std::uint8_t>(gainIndex),
        static_cast<std::uint16_t>(freqIndex), 10, 0 };
    return record;
}

class Pictures : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test and the folder is removed with it, so tests can
    // reuse names such as room.prs.
    QTemporaryDir dir;
    QString Path(const QString& name) const { return dir.filePath(name); }
};

TEST_F(Pictures, SheetHasAPageSetPerPresetAndOneSectionPerStoredSlot)
{
    ASSERT_TRUE(WritePreset(Path("room.prs"), DefaultPreset()));
    ToolRun run = Cli({ "sheet", Path("room.prs"), "-o", Path("room.pdf") });
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The page count of a single preset is measured, not written down, so the checks below hold
    // when the sheet grows or shrinks by a page.
    const int perPreset = PdfPages(Path("room.pdf"));
    ASSERT_GE(perPreset, 1);

    // Three stored slots among empty ones.
    QByteArray unit(kUnitFileMagic);
    // A slot takes 224 bytes, 222 of text and a line ending, and a slot filled with 'd' counts as
    // empty.
    for (int k = 0; k < kUserPresetCount; ++k)
        unit += QByteArray(222, 'd') + "\r\n";
    for (const int k : { 0, 4, 9 }) {
        PresetRecord record = DefaultPreset();
        // Names carry the index from zero while slots are named from one, so k = 4 is HALL4 in
        // U05.
        record.name = MakePresetName(QString("HALL%1").arg(k).toStdString());
        const UserSlot slot = MakeUserSlot(kFirstUserPreset + k, ToDeviceBlock(record));
        // The slots start after 16 bytes, so k = 4 is written at 16 + 4 * 224 = 912. Replacing 222
        // bytes leaves the line ending in place; a text of another length would shift the slots
        // behind it.
        unit.replace(16 + k * 224, 222,
            QByteArray(reinterpret_cast<const char*>(slot.data()), static_cast<int>(slot.size())));
    }
    ASSERT_TRUE(WriteAll(Path("venue.unt"), unit));
    run = Cli({ "sheet", Path("venue.unt"), "-o", Path("venue.pdf") });
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(PdfPages(Path("venue.pdf")), 3 * perPreset);
    const QString text = PdfText(Path("venue.pdf"));
    // The gap is matched as any run of white space, since pdftotext may separate the slot and its
    // name by spaces or by a line break.
    for (const char* expected : { "U01\\s+HALL0", "U05\\s+HALL4", "U10\\s+HALL9" })
        EXPECT_TRUE(text.contains(QRegularExpression(expected))) << expected;

    run = Cli(
        { "sheet", Path("venue.unt"), "--slot", "U05", "-o", Path("one.pdf"), "--page", "letter" });
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(PdfPages(Path("one.pdf")), perPreset);
    EXPECT_TRUE(PdfText(Path("one.pdf")).contains("HALL4"));
    EXPECT_FALSE(PdfText(Path("one.pdf")).contains("HALL9"));
    // Letter paper is 8.5 by 11 inches, which at 72 points an inch is 612 by 792.
    EXPECT_TRUE(Start(Poppler("pdfinfo"), { Path("one.pdf") }).out.contains("612 x 792 pts"));

    // An empty slot, a bad slot name and --slot on a preset file are refused.
    EXPECT_EQ(
        Cli({ "sheet", Path("venue.unt"), "--slot", "U02", "-o", Path("x.pdf") }).exitCode, 3);
    // Exit code 1 is for arguments that make no sense, and the 3 above for a valid slot with
    // nothing in it.
    EXPECT_EQ(Cli({ "sheet", Path("venue.unt"), "--slot", "U17" }).exitCode, 1);
    EXPECT_EQ(Cli({ "sheet", Path("room.prs"), "--slot", "U01" }).exitCode, 1);
    EXPECT_EQ(Cli({ "sheet", Path("room.prs"), "--lang", "fr" }).exitCode, 1);
    // Among the refused runs only the one for U02 names x.pdf, so this shows that an empty slot
    // leaves no file behind.
    EXPECT_FALSE(QFile::exists(Path("x.pdf")));
}

TEST_F(Pictures, SheetTextHoldsTheNameAndEveryValueOfABandInEveryLanguage)
{
    PresetRecord record = OnePeak(39, 200);
    record.inAPeq[8] = Band { 10, 250, 60, 2 }; // the last mic band, a high shelf
    ASSERT_TRUE(WritePreset(Path("room.prs"), record));
    // Expected cells come from the same FieldText the editor uses, so the sheet is held to the
    // editor's wording and not to a copy of it kept here. The padding is trimmed because the row
    // pattern below allows for white space itself.
    const auto field
        = [&](const char* key) { return FieldText(*FindField(key), record).trimmed(); };
    struct Case {
        const char* lang;
        const char* title;
    };
    // Each language writes s.pdf over the one before, so the font check after the loop sees the
    // last one, zh-hans.
    for (const Case& c : { Case { "en", "Room sheet" }, Case { "zh", "房間設定表" },
             Case { "zh-hans", "房间设定表" } }) {
        SCOPED_TRACE(c.lang);
        const ToolRun run
            = Cli({ "sheet", Path("room.prs"), "--lang", c.lang, "-o", Path("s.pdf") });
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        // -layout keeps cells that stand side by side on one line of text; the row pattern below
        // depends on that.
        const QString text = PdfText(Path("s.pdf"), { "-layout" });
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.title)));
        EXPECT_TRUE(text.contains("ROOM7"));
        // Each band is one row: number, type, frequency, Q, gain, bypass.
        for (auto row : { QStringList { "3", field("music.peq3.type"), field("music.peq3.freq"),
                              field("music.peq3.q"), field("music.peq3.gain"), "off" },
                 QStringList { "9", field("mic.peq9.type"), field("mic.peq9.freq"),
                     field("mic.peq9.q"), field("mic.peq9.gain"), "off" } }) {
            // Values may hold characters such as '+' and '.' that mean something in a pattern. The
            // row is a copy, so its cells can be escaped in place.
            for (QString& cell : row)
                cell = QRegularExpression::escape(cell);
            // MultilineOption lets ^ and $ match at every line of the text. Anchoring at the start
            // keeps the band number from matching the end of a longer one, such as the 3 in 13.
            const QRegularExpression line(
                "^\\s*" + row.join("\\s+") + "(\\s|$)", QRegularExpression::MultilineOption);
            EXPECT_TRUE(text.contains(line)) << row.join(' ').toStdString();
        }
        // Delays in milliseconds and metres, as the pages show them.
        EXPECT_TRUE(text.contains(field("lr.delay.left").split(" / ").value(1)));
    }
    const ToolRun fonts = Start(Poppler("pdffonts"), { Path("s.pdf") });
    EXPECT_TRUE(fonts.out.contains("WenQuanYi")) << fonts.out.toStdString();
    // The first two lines of pdffonts are the column titles and a rule of dashes. The output ends
    // in a newline, which leaves an empty last entry to pass over.
    for (const QString& line : fonts.out.split('\n').mid(2, -1)) {
        if (!line.trimmed().isEmpty()) {
            EXPECT_TRUE(line.contains(" yes ")) << "not embedded: " << line.toStdString();
        }
    }
}

TEST_F(Pictures, SheetPlotsAreDrawnWhereTheLayoutPutsThem)
{
    ASSERT_TRUE(WritePreset(Path("room.prs"), OnePeak(48, 170)));
    ASSERT_EQ(Cli({ "sheet", Path("room.prs"), "-o", Path("s.pdf") }).exitCode, 0);
    // One point a pixel, as the sheet is laid out.
    const ToolRun raster = Start(Poppler("pdftoppm"),
        { "-r", "72", "-png", "-f", "1", "-l", "1", "-singlefile", Path("s.pdf"), Path("page") });
    ASSERT_EQ(raster.exitCode, 0) << raster.err.toStdString();
    const QImage page(Path("page.png"));
    ASSERT_FALSE(page.isNull());
    SheetInfo info;
    // The rectangles are asked of a sheet with one blank section, so this test relies on the
    // plots' places not depending on the preset's values.
    info.sections.push_back({});
    const std::vector<QRectF> plots = RoomSheet(info).PlotRects(0);
    ASSERT_GE(plots.size(), 2u);
    // bottom() and right() of a QRect are the last row and column inside it, hence <= in both
    // loops.
    const auto count = [&](const QRect& box, auto&& test) {
        int n = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                n += test(page.pixelColor(x, y)) ? 1 : 0;
        return n;
    };
    // Asking for strong saturation leaves out the grey of grid and text, and the lower bound on
    // value leaves out near black, where saturation says little. The test below it counts whatever
    // is clearly darker than paper, coloured or not.
    const auto coloured = [](const QColor& c) { return c.hsvSaturation() > 120 && c.value() > 40; };
    const auto marked = [](const QColor& c) { return c.lightness() < 230; };
    for (const QRectF& plot : plots) {
        // Two pixels are taken off each side so that the frame and the rounding of the rectangle
        // outwards do not add to the counts. The limits grow with the width: a box 400 pixels wide
        // needs more than 1200 marked and more than 100 coloured pixels.
        const QRect box = plot.toAlignedRect().adjusted(2, 2, -2, -2);
        EXPECT_GT(count(box, marked), box.width() * 3) << "grid and labels";
        EXPECT_GT(count(box, coloured), box.width() / 4) << "curve and markers";
    }
    // Between the plots is paper.
    const QRect gap(
        plots[0].toAlignedRect().left(), static_cast<int>(plots[0].bottom()) + 120, 40, 6);
    EXPECT_EQ(count(gap, coloured), 0);
}

// The page's x for a frequency and y for a level inside an image the CLI made.
struct ImagePlot {
    PlotPicture picture;
    ImagePlot(int tag, QSize size)
    {
        picture.SetRange(PagePlotRange(tag));
        picture.LayOut(size, PlotLabelFont());
    }
    // ScreenPoint answers relative to the plot area, so the area's top left corner is added to get
    // a pixel of the whole image. The picture must have been laid out before, which the
    // constructor sees to.
    QPoint At(int gridIndex, double db) const
    {
        const QPoint page = ScreenPoint(picture.Geometry(), gridIndex, db);
        return page + picture.Laid().plot.topLeft();
    }
};

// GridXOfFrequency falls between grid points for most frequencies; rounding gives an index that
// Plot's curve can be read at.
int GridIndexNear(double hz)
{
    return static_cast<int>(std::lround(GridXOfFrequency(hz)));
}

TEST_F(Pictures, ResponseImageShowsTheCurveThroughThePeak)
{
    struct Case {
        const char* name;
        QStringList size;
        QSize expected;
        int gainIndex; // 2 * dB + 24
        int freqIndex;
    };
    // One boost and one cut, so that a curve drawn upside down or at a fixed size fails. The gains
    // are 2 * 12 + 24 = 48 and 2 * -9 + 24 = 6.
    const Case cases[] = {
        { "default size, +12 dB at 1 kHz", {}, QSize(1200, 500), 48, 170 },
        { "small, -9 dB at 250 Hz", { "--size", "640x300" }, QSize(640, 300), 6, 110 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PresetRecord record = OnePeak(c.gainIndex, c.freqIndex);
        ASSERT_TRUE(WritePreset(Path("p.prs"), record));
        const ToolRun run = Cli(
            QStringList { "response", Path("p.prs"), "--channel", "music", "--png", Path("p.png") }
            + c.size);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QImage image(Path("p.png"));
        ASSERT_EQ(image.size(), c.expected);

        // The expected levels are computed here from the record, not read from the image. Tag 1
        // selects the same channel as --channel music.
        Plot plot;
        RefreshChannelPlot(plot, 1, record);
        const ImagePlot layout(1, c.expected);
        // The band's marker sits on the peak; the curve runs on beside it.
        const int peak = GridIndexNear(IndexToFreq(c.freqIndex));
        const auto total = [&](int i) { return plot.Total()[static_cast<std::size_t>(i)]; };
        const QPoint centre = layout.At(peak, total(peak));
        // Marker colours go by the band's index from zero, and OnePeak puts its peak in band 2.
        const Rgb band = Plot::MarkerColour(2);
        EXPECT_EQ(image.pixelColor(centre), QColor(band.r, band.g, band.b));
        // Steps to the right until the column is at least 7 pixels from the centre, where the
        // marker no longer hides the curve. Only x is used here, so the level passed is of no
        // account.
        int beside = peak;
        while (layout.At(beside, 0).x() < centre.x() + 7)
            ++beside;
        const QPoint at = layout.At(beside, total(beside));
        const QColor aqua(0, 255, 255);
        bool found = false;
        // The line may land one row off after rounding, so three rows are tried.
        for (int dy = -1; dy <= 1; ++dy)
            found = found || image.pixelColor(at.x(), at.y() + dy) == aqua;
        // Gathered for the failure message alone: it tells whether the curve was missing or merely
        // shifted.
        QString rows;
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixelColor(at.x(), y) == aqua)
                rows += QString::number(y) + ' ';
        }
        EXPECT_TRUE(found) << "curve expected at " << at.x() << "," << at.y() << ", found in rows "
                           << rows.toStdString();
        // Nowhere else in its column, and the page is black around it.
        const QRect plotBox = layout.picture.Laid().plot;
        for (int y = plotBox.top() + 1; y < plotBox.bottom() - 8; ++y) {
            if (std::abs(y - at.y()) > 2) {
                EXPECT_NE(image.pixelColor(at.x(), y), aqua) << y;
            }
        }
        EXPECT_EQ(
            image.pixelColor(at.x() + 3, (at.y() + plotBox.bottom()) / 2 + 3), QColor(Qt::black));
    }
}

TEST_F(Pictures, OverlayAddsTheOtherCurveInItsColourAndALegend)
{
    // Both peaks sit at the same frequency, one at +12 dB and one at -9 dB, so in that column the
    // two curves are far apart and the orange found there cannot be a crossing.
    const PresetRecord mine = OnePeak(48, 170);
    const PresetRecord other = OnePeak(6, 170);
    ASSERT_TRUE(WritePreset(Path("mine.prs"), mine));
    ASSERT_TRUE(WritePreset(Path("other.prs"), other));
    const ToolRun run = Cli({ "response", Path("mine.prs"), "--channel", "music", "--png",
        Path("o.png"), "--overlay", Path("other.prs") });
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QImage image(Path("o.png"));
    ASSERT_EQ(image.size(), QSize(1200, 500));
    Plot plot;
    RefreshChannelPlot(plot, 1, other);
    const ImagePlot layout(1, image.size());
    const int peak = GridIndexNear(1000.0);
    const QPoint dip = layout.At(peak, plot.Total()[static_cast<std::size_t>(peak)]);
    bool orange = false;
    for (int dy = -1; dy <= 1; ++dy)
        orange = orange || image.pixelColor(dip.x(), dip.y() + dy) == OverlayColour();
    EXPECT_TRUE(orange);
    // The legend's two lines in the page's top right corner.
    const QRect plotBox = layout.picture.Laid().plot;
    const QRect corner(plotBox.right() - 260, plotBox.top(), 260, 60);
    int legendOrange = 0;
    int legendAqua = 0;
    // Only pixels of exactly the curve's colour are counted; blended edges do not add to either
    // number.
    for (int y = corner.top(); y <= corner.bottom(); ++y)
        for (int x = corner.left(); x <= corner.right(); ++x) {
            legendOrange += image.pixelColor(x, y) == OverlayColour() ? 1 : 0;
            legendAqua += image.pixelColor(x, y) == QColor(0, 255, 255) ? 1 : 0;
        }
    EXPECT_GE(legendOrange, 18);
    EXPECT_GE(legendAqua, 18);

    // --overlay and --size only go with --png.
    EXPECT_EQ(
        Cli({ "response", Path("mine.prs"), "--channel", "music", "--overlay", Path("other.prs") })
            .exitCode,
        1);
    // Here --png is given, so what is refused is the size itself; 640x300 is accepted in the test
    // above.
    EXPECT_EQ(Cli({ "response", Path("mine.prs"), "--channel", "music", "--png", Path("x.png"),
                      "--size", "10x10" })
                  .exitCode,
        1);
}

// What is on the screen after changes repainted in pieces must be what a
// full paint draws.
TEST(PlotRepaint, PiecesAddUpToTheWholePicture)
{
    LMyFFTDraw draw;
    draw.resize(900, 360);
    draw.SetXRange(1100, 4096);
    draw.SetYRange(-18, 18);
    draw.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&draw));
    // Reads the pixels the window really has on the screen, after pending paint events have run.
    // An area that a partial repaint forgot still shows its old content here.
    const auto onScreen = [&] {
        QApplication::processEvents();
        return draw.screen()
            ->grabWindow(draw.winId(), 0, 0, draw.width(), draw.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    // grab() renders the widget anew from its current state and so serves as the reference. Both
    // pictures are brought to the same format, since QImage compares by format too.
    const auto whole = [&] { return draw.grab().toImage().convertToFormat(QImage::Format_RGB32); };
    // A bell curve that reaches db at centre and falls to about 0.37 of it 90 grid points away: 8
    // dB becomes about 2.9 dB.
    const auto peak = [](double centre, double db) {
        std::vector<double> y(kGridPoints);
        for (int i = 0; i < kGridPoints; ++i)
            y[static_cast<std::size_t>(i)] = db * std::exp(-std::pow((i - centre) / 90.0, 2));
        return y;
    };
    std::vector<double> y = peak(2600, 8);
    draw.FFTDraw(y.data(), kGridPoints, 22, QColor(0, 255, 255), PlotStyle::Line);
    draw.DrawBlock(8, 2600, Qt::yellow, 4, false, MarkerShape::Square);
    // The steps below say something about repainting only if the two pictures agree to begin with,
    // so a difference here ends the test.
    ASSERT_EQ(onScreen(), whole());

    struct Step {
        const char* name;
        std::function<void()> change;
    };
    // The steps build on each other: they share the window and y, and each starts from what the
    // one before left on the screen. Changing their order changes what is tested.
    const Step steps[] = {
        { "peak moves and grows",
            [&] {
                y = peak(2700, 12);
                draw.FFTDraw(y.data(), kGridPoints, 22, QColor(0, 255, 255), PlotStyle::Line);
                draw.DrawBlock(12, 2700, Qt::yellow, 4, false, MarkerShape::Square);
            } },
        { "a notch leaves the page and comes back",
            [&] {
                // -400 lies far below the -18 at the bottom of the page, so the line runs off the
                // plot and comes back within a hundred points. y still holds the peak set by the
                // step before.
                std::fill(y.begin() + 3000, y.begin() + 3100, -400.0);
                draw.FFTDraw(y.data(), kGridPoints, 22, QColor(0, 255, 255), PlotStyle::Line);
            } },
        { "a second curve comes and the first goes",
            [&] {
                const std::vector<double> other = peak(1800, -10);
                draw.FFTDraw(other.data(), kGridPoints, 40, OverlayColour(), PlotStyle::Line);
                draw.RemovePlot(22);
            } },
        { "marker hidden and a disc placed",
            [&] {
                // The same number 4 as before addresses the marker already placed, while 14 adds
                // another.
                draw.DrawBlock(12, 2700, Qt::yellow, 4, true, MarkerShape::Square);
                draw.DrawBlock(0, 1500, Qt::white, 14, false, MarkerShape::Circle);
            } },
        { "legend",
            [&] {
                draw.SetLegend({ { OverlayColour(), QStringLiteral("other.prs") } });
            } },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        EXPECT_EQ(onScreen(), whole());
    }
}

} // namespace
