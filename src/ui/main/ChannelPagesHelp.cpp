// Tool tips of the page controls: the parameter's name and range and the
// keys that move it, built from the page tables, with the value in force.

#include "editor/ControlNames.h"
#include "ui/eq/TMyPEQHpLp.h"
#include "ui/main/ChannelPages.h"
#include "ui/main/LMyTrackBar.h"
#include "ui/main/TfmMainStrips.h"
#include "ui/main/UpDown.h"
#include "ui/main/ValueEdit.h"

#include <QComboBox>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPointer>
#include <QToolTip>

#include <vector>

namespace {

// SetHelp stores a control's fixed help under these two dynamic property names and ToolTipText
// reads it back, so a tip can be built again whenever the value changes.
constexpr char kRangeProperty[] = "HelpRange";
constexpr char kKeysProperty[] = "HelpKeys";

// Callers hand over the result of Find unchecked, so a null widget is skipped here. An empty keys
// text simply leaves the key line out of the tip.
void SetHelp(QWidget* widget, const QString& range, const QString& keys)
{
    if (widget == nullptr)
        return;
    widget->setProperty(kRangeProperty, range);
    widget->setProperty(kKeysProperty, keys);
}

} // namespace

// Joins up to three lines in a fixed order: range, value, keys. An empty part leaves no blank
// line: with only the value " 5 " the tip is "5", and with nothing at all it is an empty string,
// which ShowToolTip takes as no tip. A property that was not set reads as empty text.
QString ChannelPages::ToolTipText(const QObject* control, const QString& value)
{
    QStringList lines;
    const QString range = control->property(kRangeProperty).toString();
    if (!range.isEmpty())
        lines << range;
    if (!value.trimmed().isEmpty())
        lines << value.trimmed();
    const QString keys = control->property(kKeysProperty).toString();
    if (!keys.isEmpty())
        lines << keys;
    return lines.join(QLatin1Char('\n'));
}

// A row without a control name is skipped whole, its list and boxes included. A fader's key text
// is built from the page step it has at this moment, so the page step must be set before this
// runs.
void ChannelPages::SetStripHelp(const StripRow& row)
{
    const ControlRow& control = row.control;
    if (control.name == nullptr)
        return;
    const QString name = QLatin1String(control.name);
    const QString range = ControlNames::NameAndRange(name, control.scale);
    if (auto* fader = Find<LMyTrackBar>(name))
        SetHelp(fader, range, ControlNames::FaderKeys(fader->pageStep()));
    else if (auto* upDown = Find<UpDown>(name))
        SetHelp(upDown, range, ControlNames::UpDownKeys());
    if (row.typeList.name != nullptr) {
        SetHelp(Find<QComboBox>(QLatin1String(row.typeList.name)),
            ControlNames::TypeListName(name, control.scale), ControlNames::ListKeys());
    }
    for (const char* boxName : { row.box, row.meter }) {
        if (boxName == nullptr)
            continue;
        auto* box = Find<QLineEdit>(QLatin1String(boxName));
        // A plain line edit or a read-only box gets the range but no key line. The cast is tested
        // first, so isReadOnly is not called on a null box.
        const bool typed = qobject_cast<ValueEdit*>(box) != nullptr && !box->isReadOnly();
        SetHelp(box, range, typed ? ControlNames::TypedBoxKeys() : QString());
    }
}

// The help properties must be in place before the last loop, because ShowValueTip builds its tips
// from them.
void ChannelPages::SetControlHelp()
{
    const auto strips = [this](Rows<StripRow> rows) {
        for (const StripRow& row : rows)
            SetStripHelp(row);
    };
    for (const GainColumn& column : Strips::Gain()) {
        SetStripHelp(column.level);
        SetStripHelp(column.limit);
    }
    for (Rows<StripRow> (*table)() :
        { &Strips::Mic, &Strips::MusicInput, &Strips::MusicSources, &Strips::MainOutput,
            &Strips::CenterBalance, &Strips::CenterOutput, &Strips::WooferCuts,
            &Strips::WooferLevel, &Strips::WooferAgc, &Strips::WooferOutput, &Strips::Aux,
            &Strips::EffectProcess, &Strips::Echo, &Strips::Reverb, &Strips::Stereo })
        strips(table());
    for (int tag : { 2, 3, 4 })
        strips(Strips::Compressor(tag));
    for (const ShownRow& row : Strips::BeyondStrips()) {
        const QString help = row.field != nullptr
            ? ControlNames::FieldControlHelp(QLatin1String(row.field))
            : QString();
        auto* control = help.isEmpty() ? nullptr : Find<QWidget>(QLatin1String(row.name));
        if (control == nullptr)
            continue;
        const QString keys
            = row.shows == Shows::Choice ? ControlNames::ChoiceKeys() : ControlNames::CheckKeys();
        // This tip bypasses the two properties. For a control with neither help property nor value
        // text ShowToolTip returns false, which leaves the tip stored here to Qt.
        control->setToolTip(help + QLatin1Char('\n') + keys);
    }
    for (QLineEdit* box : window.findChildren<QLineEdit*>())
        ShowValueTip(box);
}

// The box, its fader or up/down, show the box's value beside their help.
void ChannelPages::ShowValueTip(QLineEdit* box)
{
    const QString name = box->objectName();
    // The PEQ rows keep tips of their own, row by row.
    if (!name.startsWith(QLatin1String("ed")) || qobject_cast<TMyPEQHpLp*>(box->parentWidget()))
        return;
    std::vector<QWidget*> shown { box };
    // A strip's value box speaks for its fader or up/down too.
    const StripRow* strip = Strips::Of(name);
    // Only the strip's main box renews the control's tip as well. A metres box renews its own tip
    // alone, so the control's stored tip keeps the main value.
    if (strip != nullptr && strip->box != nullptr && name == QLatin1String(strip->box)
        && strip->control.name != nullptr) {
        if (auto* partner = Find<QWidget>(QLatin1String(strip->control.name)))
            shown.push_back(partner);
    }
    for (QWidget* widget : shown)
        widget->setToolTip(ToolTipText(widget, box->text()));
}

// Builds the tip at the moment it is asked for, from the texts the boxes then hold. True means the
// event is dealt with; other events, and a tip with no text, return false so that normal handling
// goes on.
bool ChannelPages::ShowToolTip(QObject* watched, QEvent* event)
{
    // A control's tool tip: its help with the value its box shows.
    if (event->type() == QEvent::ToolTip) {
        const StripRow* strip = Strips::Of(watched->objectName());
        const bool ownsStrip = strip != nullptr && strip->control.name != nullptr
            && watched->objectName() == QLatin1String(strip->control.name);
        QString text;
        if (ownsStrip && strip->box != nullptr)
            text = BoxText(QLatin1String(strip->box));
        if (auto* combo = qobject_cast<QComboBox*>(watched))
            text = combo->currentText();
        const QString meter = ownsStrip && strip->meter != nullptr
            ? BoxText(QLatin1String(strip->meter))
            : QString();
        // A delay shows both units: a box with "10 ms" and a metres box with " 3.4 m" give "10 ms
        // / 3.4 m".
        if (!meter.isEmpty())
            text += QStringLiteral(" / ") + meter.trimmed();
        const QString tip = ToolTipText(watched, text);
        if (!tip.isEmpty()) {
            const auto* help = static_cast<QHelpEvent*>(event);
            QToolTip::showText(help->globalPos(), tip, qobject_cast<QWidget*>(watched));
            return true;
        }
    }
    return false;
}

// Call it once, after the boxes exist: a second call would connect the same boxes again.
void ChannelPages::ShowValuesInTooltips()
{
    for (QLineEdit* box : window.findChildren<QLineEdit*>()) {
        if (!box->objectName().startsWith(QLatin1String("ed")))
            continue;
        // Text written while a box's signals are blocked does not renew the stored tip; for a
        // strip's control ShowToolTip still reads the box itself.
        QObject::connect(box, &QLineEdit::textChanged, &window, [this, box] { ShowValueTip(box); });
        ShowValueTip(box);
    }
}

QString ChannelPages::BoxText(const QString& name) const
{
    const auto* box = Find<QLineEdit>(name);
    return box != nullptr ? box->text() : QString();
}
