// The limiter/compressor columns, the input and effect limits with their
// Gain-page copies, the woofer AGC, and the boxes that take typed values.
// Boxes and partners come from the strip rows.

#include "editor/ControlNames.h"
#include "editor/DynamicsEntry.h"
#include "ui/main/ChannelPages.h"
#include "ui/main/LMyTrackBar.h"
#include "ui/main/TfmMainStrips.h"
#include "ui/main/UpDown.h"
#include "ui/main/ValueEdit.h"

#include <QStatusBar>

#include <algorithm>

namespace {

constexpr int kRangeShownMs = 5000;

Scale ScaleOf(const QObject* control)
{
    return static_cast<Scale>(control->property("Scale").toInt());
}

// The box beside an up/down or fader, from its strip; empty for none.
QString BoxOf(const QObject& control)
{
    const StripRow* strip = TfmMain::Strips::Of(control.objectName());
    return strip != nullptr && strip->box != nullptr ? QLatin1String(strip->box) : QString();
}

// The up/down or fader of a box, from its strip; empty for none.
QString ControlOf(const QObject& box)
{
    const StripRow* strip = TfmMain::Strips::Of(box.objectName());
    return strip != nullptr && strip->control.name != nullptr ? QLatin1String(strip->control.name)
                                                              : QString();
}

} // namespace

void ChannelPages::tbOut1LimitChange(LMyTrackBar* sender)
{
    const int tag = TagOf(sender);
    const int threshold = PositionToRaw(Scale::Threshold, sender->Position());
    Compressor comp = unit->GetCompressor(ChannelOfTag(tag));
    comp.threshold = static_cast<std::uint8_t>(threshold);
    unit->SetCompressor(ChannelOfTag(tag), comp);
    SetBoxText(BoxOf(*sender), FormatThreshold(threshold));
}

std::optional<int> ChannelPages::udOut1AttackChangingEx(UpDown& sender, int requested)
{
    return CompFieldChanging(sender, requested, Scale::Attack);
}

std::optional<int> ChannelPages::udOut1ReleaseChangingEx(UpDown& sender, int requested)
{
    return CompFieldChanging(sender, requested, Scale::Release);
}

std::optional<int> ChannelPages::udOut1RatioChangingEx(UpDown& sender, int requested)
{
    return CompFieldChanging(sender, requested, Scale::Ratio);
}

// Each field of the column goes out with the whole record.
std::optional<int> ChannelPages::CompFieldChanging(UpDown& sender, int requested, Scale scale)
{
    const ScaleRange range = PositionRange(scale);
    const int value = std::clamp(requested, range.min, range.max);
    SetBoxText(BoxOf(sender), FormatValue(scale, value));
    const ChannelIndex channel = ChannelOfTag(TagOf(&sender));
    Compressor comp = unit->GetCompressor(channel);
    if (scale == Scale::Attack)
        comp.attack = static_cast<std::uint8_t>(value);
    else if (scale == Scale::Release)
        comp.release = static_cast<std::uint16_t>(value);
    else
        comp.ratio = static_cast<std::uint8_t>(value);
    unit->SetCompressor(channel, comp);
    return value;
}

void ChannelPages::edOut1AttackExit(ValueEdit* sender)
{
    TypedEntry(sender, Scale::Attack);
}

void ChannelPages::edOut1AttackKeyDown(ValueEdit* sender)
{
    TypedEntry(sender, Scale::Attack);
}

void ChannelPages::edOut1ReleaseExit(ValueEdit* sender)
{
    TypedEntry(sender, Scale::Release);
}

void ChannelPages::edOut1ReleaseKeyDown(ValueEdit* sender)
{
    TypedEntry(sender, Scale::Release);
}

void ChannelPages::edOut1RatioExit(ValueEdit* sender)
{
    TypedEntry(sender, Scale::Ratio);
}

void ChannelPages::edOut1RatioKeyDown(ValueEdit* sender)
{
    TypedEntry(sender, Scale::Ratio);
}

// A good entry moves the up/down, whose handler shows, stores and sends; a
// bad one only puts the up/down's text back.
void ChannelPages::TypedEntry(ValueEdit* sender, Scale scale)
{
    auto* upDown = Find<UpDown>(ControlOf(*sender));
    if (upDown == nullptr)
        return;
    TypedNumber typed;
    switch (scale) {
    case Scale::Attack: typed = ParseTypedAttack(sender->text()); break;
    case Scale::Release: typed = ParseTypedRelease(sender->text()); break;
    default: typed = ParseTypedRatio(sender->text()); break;
    }
    if (typed.raw) {
        upDown->SetPosition(*typed.raw);
    } else {
        SayRange(*upDown, typed);
        sender->setText(FormatValue(scale, upDown->Position()));
        sender->CaretToEnd();
    }
}

// A number beyond the up/down's ends is refused; the status bar names them.
void ChannelPages::SayRange(const UpDown& upDown, const TypedNumber& typed)
{
    if (typed.outOfRange) {
        window.statusBar()->showMessage(
            ControlNames::NameAndRange(upDown.objectName(), ScaleOf(&upDown)), kRangeShownMs);
    }
}

std::optional<int> ChannelPages::udInALimitChangingEx(UpDown& sender, int requested)
{
    return LimitChanging(sender, requested);
}

std::optional<int> ChannelPages::udInALimitBackupChangingEx(UpDown& sender, int requested)
{
    return LimitChanging(sender, requested);
}

std::optional<int> ChannelPages::udInAEffectLimitChangingEx(UpDown& sender, int requested)
{
    return LimitChanging(sender, requested);
}

std::optional<int> ChannelPages::udInAEffectLimitBackupChangingEx(UpDown& sender, int requested)
{
    return LimitChanging(sender, requested);
}

// Input limits (tags 0, 1) and the effect limit (tag 2, over the effect
// level): the limit never goes below what it caps. The page's up/down and
// its Gain-page copy run the same steps with their roles exchanged.
std::optional<int> ChannelPages::LimitChanging(UpDown& sender, int requested)
{
    const QString name = sender.objectName();
    const StripRow* own = Strips::Of(name);
    const StripRow* copy = own != nullptr ? Strips::Partner(*own) : nullptr;
    if (copy == nullptr)
        return std::nullopt;
    const Scale scale = ScaleOf(&sender);
    const bool effect = scale == Scale::EffectLimit;
    const ChannelIndex channel = effect ? Channel::EffectLimit : ChannelOfTag(TagOf(&sender));
    const ScaleRange range = PositionRange(scale);
    int value = std::clamp(requested, range.min, range.max);
    const int floor = effect ? unit->EffectLevel() : unit->Gain(channel);
    value = std::max(value, RawToPosition(scale, floor));

    // A click that finds the up/down where the last accepted one left it,
    // and would not move it, has already been answered. One that moves it
    // (back up from the floor) is always new.
    const auto seen = lastSeenPosition.constFind(name);
    if (seen != lastSeenPosition.constEnd() && *seen == sender.Position()
        && value == sender.Position())
        return std::nullopt;
    lastSeenPosition.insert(name, sender.Position());

    MoveUpDownQuietly(Find<UpDown>(QLatin1String(copy->control.name)), value);
    const int raw = PositionToRaw(scale, value);
    unit->SetLimit(channel, static_cast<std::uint8_t>(raw));
    const QString text = FormatValue(scale, raw);
    SetBoxText(QLatin1String(own->box), text);
    SetBoxText(QLatin1String(copy->box), text);
    return value;
}

// The program moved it: the next click must not be taken for a repeat.
void ChannelPages::MoveUpDownQuietly(UpDown* upDown, int position)
{
    if (upDown == nullptr)
        return;
    upDown->SetPositionQuiet(position);
    lastSeenPosition.remove(upDown->objectName());
}

std::optional<int> ChannelPages::udOut3AgcChangingEx(UpDown& sender, int requested)
{
    const ScaleRange range = PositionRange(Scale::Agc);
    const int value = std::clamp(requested, range.min, range.max);
    const int raw = PositionToRaw(Scale::Agc, value);
    unit->SetAgc(static_cast<std::uint8_t>(raw));
    SetBoxText(BoxOf(sender), FormatAgc(raw));
    return value;
}

void ChannelPages::edOut3AgcExit(ValueEdit* sender)
{
    // Leaving the box drops what was typed; only Enter takes it.
    if (auto* upDown = Find<UpDown>(ControlOf(*sender)))
        sender->setText(FormatAgc(PositionToRaw(Scale::Agc, upDown->Position())));
}

void ChannelPages::edOut3AgcKeyDown(ValueEdit* sender)
{
    auto* upDown = Find<UpDown>(ControlOf(*sender));
    if (upDown == nullptr)
        return;
    const TypedNumber typed = ParseTypedAgc(sender->text());
    if (typed.raw) {
        upDown->SetPosition(RawToPosition(Scale::Agc, *typed.raw));
    } else {
        SayRange(*upDown, typed);
        sender->setText(FormatAgc(PositionToRaw(Scale::Agc, upDown->Position())));
        sender->CaretToEnd();
    }
}
