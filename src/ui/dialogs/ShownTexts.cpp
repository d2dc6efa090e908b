/*
 * Translates the fixed English messages at the moment they are shown. ShownText first tries the
 * scanning message, which carries a port name, then looks for an exact match in kSessionTexts, and
 * otherwise hands the text back as it came. The tables hold only English sources marked for Qt's
 * translation tools, so the language in use at the call decides the result.
 */
#include "ui/dialogs/ShownTexts.h"

#include <QCoreApplication>

#include <iterator>

namespace {

// As SessionView.h and PresetFiles.h spell them; a test holds the two lists
// together.
const char* const kSessionTexts[] = {
    QT_TRANSLATE_NOOP("SessionText", "COM Port Error!!"),
    QT_TRANSLATE_NOOP("SessionText", "You Must Connect First !!"),
    QT_TRANSLATE_NOOP("SessionText", "The Control Unit's Type is UnMatched!!"),
    QT_TRANSLATE_NOOP("SessionText", "The Control Unit's Version is UnMatched!!"),
    QT_TRANSLATE_NOOP("SessionText", "No Saving Preset Exist!!"),
    QT_TRANSLATE_NOOP("SessionText", "Are you Sure to Reset Unit to Factory Default?"),
    QT_TRANSLATE_NOOP("SessionText",
        "Download replaces every user preset and the running settings of the unit. Go on?"),
    QT_TRANSLATE_NOOP("SessionText", "Password Error!!"),
    QT_TRANSLATE_NOOP("SessionText", "Check Time Out!"),
    QT_TRANSLATE_NOOP("SessionText", "Upload preset now , please wait..."),
    QT_TRANSLATE_NOOP("SessionText", "Download preset now , please wait..."),
    QT_TRANSLATE_NOOP("SessionText", "No COM Port Found."),
    QT_TRANSLATE_NOOP("SessionText", "No Device found."),
    QT_TRANSLATE_NOOP("SessionText", "The unit file holds no stored preset: nothing to restore."),
    QT_TRANSLATE_NOOP("SessionText", "The download was interrupted."),
    QT_TRANSLATE_NOOP("SessionText", " The unit type is unmatched!! "),
    QT_TRANSLATE_NOOP("SessionText", " The file can not be loaded all presets !! "),
    QT_TRANSLATE_NOOP("SessionText", " The file not match the machine !! "),
    QT_TRANSLATE_NOOP("SessionText", "USB Hardware Error!! \n Enter Demo Mode."),
};

// Qt's own buttons of the message boxes and button rows: translated with
// ours, so that no English button is left in a Chinese box.
[[maybe_unused]] const char* const kQtButtons[] = {
    QT_TRANSLATE_NOOP("QPlatformTheme", "OK"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "Cancel"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "Close"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "Save"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "Discard"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "&Yes"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "&No"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "Apply"),
    QT_TRANSLATE_NOOP("QGnomeTheme", "&OK"),
    QT_TRANSLATE_NOOP("QGnomeTheme", "&Cancel"),
    QT_TRANSLATE_NOOP("QGnomeTheme", "&Close"),
    QT_TRANSLATE_NOOP("QGnomeTheme", "&Save"),
    QT_TRANSLATE_NOOP("QMessageBox", "Show Details..."),
    QT_TRANSLATE_NOOP("QMessageBox", "Hide Details..."),
};

// These must match the incoming message letter for letter, spelling included. They are arrays, not
// pointers, because ShownText takes their lengths with sizeof.
constexpr char kScanningPrefix[] = "Scaning Port ";
constexpr char kScanningSuffix[] = " ......";

} // namespace

QString ShownText(const QString& text)
{
    // "Scaning Port " + port + " ......", the one text with a part of its own.
    if (text.startsWith(QLatin1String(kScanningPrefix))
        && text.endsWith(QLatin1String(kScanningSuffix))) {
        // Each sizeof counts a closing zero, hence the - 1 and the + 2. The prefix has 13
        // characters and the suffix 7, so for "Scaning Port COM3 ......" with its 24 characters
        // this takes 24 - 14 - 8 + 2 = 4 from index 13: COM3.
        const QString port = text.mid(int(sizeof kScanningPrefix) - 1,
            text.size() - int(sizeof kScanningPrefix) - int(sizeof kScanningSuffix) + 2);
        // The port goes in after translation, so one entry serves every port.
        return QCoreApplication::translate("SessionText", "Scaning Port %1 ......").arg(port);
    }
    for (const char* source : kSessionTexts) {
        // Spaces at the ends count too. Where no translation is found, translate gives back the
        // English source.
        if (text == QLatin1String(source))
            return QCoreApplication::translate("SessionText", source);
    }
    return text;
}

const char* const* ShownTextSources(int* count)
{
    *count = static_cast<int>(std::size(kSessionTexts));
    // The array is static, so the caller must not free it. The scanning message is not in it.
    return kSessionTexts;
}
