/*
 * Builds the help texts for controls. ParameterName combines the channel found in a control's name
 * with a phrase chosen by its scale, and NameAndRange and TypeListName extend that result.
 * ChannelPart makes the channel piece of such a name from a number, and FieldControlHelp works
 * from a record field instead. The wording goes through tr at call time, so a text already shown
 * has to be fetched again after a language change.
 */
#include "editor/ControlNames.h"

#include <QRegularExpression>

namespace {

// The channel a form name's channel part stands for; empty for none.
QString ChannelWord(const QString& controlName)
{
    // The channel must follow directly on the lower-case prefix: "tbInAGain" yields "InA" and so
    // "Mic", "udOut3Agc" yields "Out3" and so "Woofer". The expression is static so that it is
    // built only once.
    static const QRegularExpression part(QStringLiteral("^[a-z]+(InA|InB|Out[1-5])"));
    // Without a match captured(1) is a null string, which equals none of the names below and ends
    // in the empty result.
    const QString channel = part.match(controlName).captured(1);
    if (channel == QLatin1String("InA"))
        return ControlNames::tr("Mic");
    if (channel == QLatin1String("InB"))
        return ControlNames::tr("Music");
    if (channel == QLatin1String("Out1"))
        return ControlNames::tr("Main");
    if (channel == QLatin1String("Out2"))
        return ControlNames::tr("Center");
    if (channel == QLatin1String("Out3"))
        return ControlNames::tr("Woofer");
    if (channel == QLatin1String("Out4"))
        return ControlNames::tr("Aux");
    if (channel == QLatin1String("Out5"))
        return ControlNames::tr("Effect return");
    return QString();
}

} // namespace

QString ChannelPart(int tag)
{
    // The two inputs come first and are lettered: 0 gives "InA", 1 gives "InB".
    if (tag == 0 || tag == 1)
        return QStringLiteral("In") + QChar(QLatin1Char('A').unicode() + tag);
    // Outputs count from 1 after the two inputs, so tag 2 gives "Out1" and tag 6 gives "Out5".
    return QStringLiteral("Out") + QString::number(tag - 1);
}

QString ControlNames::ParameterName(const QString& controlName, Scale scale)
{
    const QString channel = ChannelWord(controlName);
    // Tells apart controls that share a scale, by a case-sensitive search anywhere in the name.
    const auto has = [&](const char* word) { return controlName.contains(QLatin1String(word)); };
    switch (scale) {
    case Scale::ChannelGain:
    case Scale::OutputGain: return tr("%1 level").arg(channel);
    case Scale::PreGain:
        return has("Bgm") ? tr("%1 BGM level").arg(channel) : tr("%1 DVD level").arg(channel);
    case Scale::InputLimit: return tr("%1 limit").arg(channel);
    case Scale::OutputDelay:
        // The delay in milliseconds and in metres is one parameter, so both spellings lead to the
        // same name. A name with neither side gets the plain delay text.
        if (has("LDelay") || has("LMeter"))
            return tr("%1 left delay").arg(channel);
        if (has("RDelay") || has("RMeter"))
            return tr("%1 right delay").arg(channel);
        return tr("%1 delay").arg(channel);
    case Scale::EchoDelay: return tr("Echo delay");
    case Scale::EchoRepeat: return has("Double") ? tr("Echo double") : tr("Echo repeat");
    // The stereo control shares the EchoLevel scale, so only its name can lead to the reverb text;
    // "Stereo" must stay in it.
    case Scale::EchoLevel: return has("Stereo") ? tr("Reverb stereo") : tr("Echo level");
    case Scale::ReverbLevel: return tr("Reverb level");
    case Scale::ReverbPreDelay: return tr("Reverb pre-delay");
    case Scale::ReverbTime: return tr("Reverb time");
    case Scale::Exciter: return tr("Exciter");
    case Scale::EffectLevel: return tr("Effect level");
    case Scale::EffectLimit: return tr("Effect limit");
    case Scale::Balance: return tr("%1 balance").arg(channel);
    case Scale::LowCutFreq:
    case Scale::WooferLowCutFreq: return tr("%1 low cut").arg(channel);
    case Scale::WooferHighCutFreq: return tr("%1 high cut").arg(channel);
    case Scale::ReverbHighCut: return tr("Reverb high cut");
    case Scale::Threshold: return tr("%1 limiter threshold").arg(channel);
    case Scale::Attack: return tr("%1 attack").arg(channel);
    case Scale::Release: return tr("%1 release").arg(channel);
    case Scale::Ratio: return tr("%1 ratio").arg(channel);
    case Scale::Agc: return tr("%1 AGC").arg(channel);
    }
    // A scale without a case above shows the bare control name rather than an empty text.
    return controlName;
}

QString ControlNames::NameAndRange(const QString& name, const RangeTexts& range)
{
    // One arg call with three texts replaces all markers in a single pass, so a percent sign and
    // digit inside a name or limit is not taken for a marker.
    return tr("%1: %2 to %3").arg(name, range.low, range.high);
}

QString ControlNames::NameAndRange(const QString& controlName, Scale scale)
{
    return NameAndRange(ParameterName(controlName, scale), ScaleRangeTexts(scale));
}

QString ControlNames::FaderKeys(int pageSteps)
{
    return tr("Up/Down: 1 step; PageUp/PageDown: %1 steps; the wheel after a click or Tab")
        .arg(pageSteps);
}

QString ControlNames::UpDownKeys()
{
    return tr("Up/Down or the arrows: 1 step; the wheel after a click or Tab");
}

QString ControlNames::TypedBoxKeys()
{
    return tr("Type a value and press Enter or Tab; Esc puts the value back");
}

QString ControlNames::ListKeys()
{
    return tr("Up/Down: the next item; the wheel after a click or Tab");
}

QString ControlNames::TypeListName(const QString& controlName, Scale scale)
{
    // The full parameter name is a marker in the phrase, so a translation can put its word for
    // "type" before or after it.
    return tr("%1 type").arg(ParameterName(controlName, scale));
}

QString ControlNames::CheckKeys()
{
    return tr("Space ticks and unticks it");
}

QString ControlNames::ChoiceKeys()
{
    return tr("The arrow keys choose among the items");
}

QString ControlNames::FieldControlHelp(const QString& field)
{
    if (field == QLatin1String("mic.inv"))
        return tr("Mic polarity: ticked inverts it");
    if (field == QLatin1String("effect.echo.inv"))
        return tr("Echo polarity: ticked inverts it");
    if (field == QLatin1String("effect.reverb.inv"))
        return tr("Reverb polarity: ticked inverts it");
    if (field == QLatin1String("lr.inv"))
        return tr("Main polarity: ticked inverts it");
    if (field == QLatin1String("center.inv"))
        return tr("Center polarity: ticked inverts it");
    if (field == QLatin1String("woofer.inv"))
        return tr("Woofer polarity: ticked inverts it");
    if (field == QLatin1String("center.miceffect"))
        return tr("Center mic effect: ticked sends the mic effect to the center");
    // These levels repeat the items of FbtTexts in words, and the source text below repeats
    // InputSelectTexts; a change to either list has to be made here too.
    if (field == QLatin1String("mic.fbt"))
        return tr("Mic feedback suppression: Normal, Level 1 to Level 6");
    if (field == QLatin1String("music.source"))
        return tr("Music source: AUTO, DVD or BGM");
    if (field == QLatin1String("mute"))
        return tr("Mute: mic and music off while pressed");
    return QString();
}
