// sheet, and response --png: the commands that paint.

#include "app/Cli.h"

#include "eq/Plot.h"
#include "paint/ResponsePicture.h"
#include "paint/RoomSheet.h"
#include "unit/DeviceBlock.h"
#include "unit/DiskFiles.h"
#include "unit/PresetFiles.h"
#include "unit/PresetNames.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>
#include <iterator>

namespace {

constexpr QSize kDefaultImageSize(1200, 500);
constexpr QSize kSmallestImage(200, 100);
constexpr QSize kLargestImage(8000, 8000);

// A slot of a unit file as a section; false when nothing is stored there.
bool SectionOfSlot(const UserSlot& slot, int userIndex, SheetSection& section)
{
    // The slot's first byte is not part of the device block, so the block's offsets are shifted by
    // one here and the block is read from slot.data() + 1 below.
    if (slot[1 + kBlockStatusOffset] != kBlockStored)
        return false;
    section.slot = UserSlotCode(userIndex);
    // The record starts as the default preset, so a field the block does not set keeps its
    // default.
    section.record = DefaultPreset();
    ReadDeviceBlock(slot.data() + 1, slot.size() - 1, section.record);
    return true;
}

} // namespace

// main asks this before any application object or parser exists, so it only matches text, in both
// spellings: --png OUT.png and --png=OUT.png.
bool ResponseDrawsImage(const QStringList& args)
{
    for (const QString& arg : args) {
        if (arg == QLatin1String("--png") || arg.startsWith(QLatin1String("--png=")))
            return true;
    }
    return false;
}

// Draws one channel's curve and writes it as a PNG. The image is encoded in memory first and
// handed to ReplaceFile only when that worked, so a failed encoding never touches the file at
// path. overlay may be null: then there is no second curve and no legend.
int WriteResponseImage(const QString& path, const QString& sizeText, int channelTag,
    const PresetRecord& record, const QString& name, const PresetRecord* overlay,
    const QString& overlayName)
{
    QSize size = kDefaultImageSize;
    if (!sizeText.isEmpty()) {
        const QRegularExpressionMatch m
            = QRegularExpression(QStringLiteral("^(\\d{1,5})x(\\d{1,5})$")).match(sizeText);
        // A text that does not match becomes QSize(), whose sides are -1, so the one range check
        // below refuses it too. 200x100 passes, 199x100 and 1200 do not. Five digits at most keep
        // toInt from overflowing.
        size = m.hasMatch() ? QSize(m.captured(1).toInt(), m.captured(2).toInt()) : QSize();
        if (size.width() < kSmallestImage.width() || size.height() < kSmallestImage.height()
            || size.width() > kLargestImage.width() || size.height() > kLargestImage.height()) {
            PrintError("tunsora-cli response: --size must be WIDTHxHEIGHT, 200x100 .. 8000x8000");
            return CliExit::Usage;
        }
    }
    PlotPicture picture;
    ShowChannel(picture, channelTag, record);
    std::vector<LegendEntry> legend;
    if (overlay != nullptr) {
        ShowOverlay(picture, channelTag, *overlay);
        const Rgb total = Plot::TotalColour(channelTag);
        // The channel's own curve comes first, in the colour the plot gives its total, then the
        // overlay.
        legend = { { QColor(total.r, total.g, total.b), name }, { OverlayColour(), overlayName } };
    }
    const QImage image = PaintedImage(picture, size, PlotLabelFont(), legend);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        PrintError("tunsora-cli response: the image could not be made");
        return CliExit::File;
    }
    const QString failed = ReplaceFile(path, ByteVector(bytes.begin(), bytes.end()));
    if (!failed.isEmpty()) {
        PrintError(QString("tunsora-cli response: %1: %2").arg(path, failed));
        return CliExit::File;
    }
    PrintPath(path);
    return CliExit::Ok;
}

int SheetCommand(const QStringList& args)
{
    QCommandLineParser parser;
    const QCommandLineOption slot(
        "slot", "Only this stored slot of a unit file (U01..U16).", "U05");
    const QCommandLineOption output({ "o", "output" }, "PDF to write (default room.pdf).", "FILE");
    const QCommandLineOption lang("lang",
        "Language of the texts: en (default), zh (Traditional Chinese) or zh-hans (Simplified "
        "Chinese).",
        "en|zh|zh-hans");
    const QCommandLineOption page("page", "Paper: a4 (default) or letter.", "a4|letter");
    parser.addOptions({ slot, output, lang, page });
    if (const std::optional<int> done
        = ParseArgs(parser, "sheet", args, "Preset (.prs) or unit (.unt) file."))
        return *done;
    SheetInfo info;
    // No --lang means English; a code that is given but not known comes back empty and is refused,
    // not replaced by English.
    const std::optional<Language> language
        = parser.isSet(lang) ? LanguageFromCode(parser.value(lang)) : Language::English;
    if (!language) {
        PrintError("tunsora-cli sheet: --lang must be en, zh or zh-hans");
        return CliExit::Usage;
    }
    info.language = *language;
    // Lower case, so A4 and Letter are taken too. Without --page the text is empty and falls to A4
    // below.
    const QString pageText = parser.value(page).toLower();
    if (parser.isSet(page) && pageText != "a4" && pageText != "letter") {
        PrintError("tunsora-cli sheet: --page must be a4 or letter");
        return CliExit::Usage;
    }
    info.page = pageText == "letter" ? QPageSize::Letter : QPageSize::A4;
    // -1 means every stored slot; the filter and the loop below both test for it.
    int slotIndex = -1;
    if (parser.isSet(slot)) {
        const QRegularExpressionMatch m
            = QRegularExpression(QStringLiteral("^[Uu](\\d{1,2})$")).match(parser.value(slot));
        // U05 gives 5 - 1 = 4. U00 gives -1, the same as a text that does not match, and since
        // --slot was set the check below refuses it.
        slotIndex = m.hasMatch() ? m.captured(1).toInt() - 1 : -1;
        if (slotIndex < 0 || slotIndex >= kUserPresetCount) {
            PrintError("tunsora-cli sheet: --slot must be U01..U16");
            return CliExit::Usage;
        }
    }
    const QString path = parser.positionalArguments().first();
    info.source = QFileInfo(path).fileName();
    info.date = QDate::currentDate();
    if (LooksLikeUnitFile(path)) {
        const UnitFileResult unit = OpenUnitFile(path);
        if (!unit.ok) {
            PrintError(ErrorText(unit));
            return CliExit::File;
        }
        RangeFaults shown;
        // Warns only about the slots asked for, so --slot U05 stays quiet about a value out of
        // range in U06.
        std::copy_if(unit.outOfRange.begin(), unit.outOfRange.end(), std::back_inserter(shown),
            [slotIndex](const RangeFault& f) { return slotIndex < 0 || f.userIndex == slotIndex; });
        WarnOutOfRange(path, shown);
        for (int i = 0; i < kUserPresetCount; ++i) {
            if (slotIndex >= 0 && i != slotIndex)
                continue;
            // Made anew on each turn, so nothing of one slot carries over to the next. Slots with
            // nothing stored are left out without a message.
            SheetSection section;
            if (SectionOfSlot(unit.userSlots[static_cast<std::size_t>(i)], i, section))
                info.sections.push_back(section);
        }
        // A sheet without sections is not written: one empty slot asked for by name, or a unit
        // file with no stored preset, ends with the file status.
        if (info.sections.empty()) {
            PrintError(slotIndex >= 0
                    ? QString("tunsora-cli sheet: %1 holds nothing").arg(UserSlotCode(slotIndex))
                    : QString("tunsora-cli sheet: the unit file holds no stored preset"));
            return CliExit::File;
        }
    } else {
        // Can be checked only now, because whether a slot makes sense depends on the kind of file,
        // not on the options.
        if (parser.isSet(slot)) {
            PrintError("tunsora-cli sheet: --slot is for unit files");
            return CliExit::Usage;
        }
        const PresetFileResult file = OpenPresetFile(path);
        if (!file.ok) {
            PrintError(ErrorText(file));
            return CliExit::File;
        }
        WarnOutOfRange(path, file.outOfRange);
        // slot is left as constructed here, since a preset file has no user slot to name.
        SheetSection section;
        ReadPresetImage(file.image.data(), file.image.size(), section.record);
        info.sections.push_back(section);
    }
    // Without -o the sheet goes to room.pdf in the current folder; a name that was given passes
    // through the default extension step.
    const QString out = parser.isSet(output)
        ? FileNameWithDefaultExtension(parser.value(output), QStringLiteral(".pdf"))
        : QStringLiteral("room.pdf");
    const RoomSheet sheet(info);
    // WriteRoomSheet returns the reason for a failure; an empty text means the PDF was written.
    const QString failed = WriteRoomSheet(out, sheet);
    if (!failed.isEmpty()) {
        PrintError(QString("tunsora-cli sheet: %1: %2").arg(out, failed));
        return CliExit::File;
    }
    PrintPath(out);
    return CliExit::Ok;
}
