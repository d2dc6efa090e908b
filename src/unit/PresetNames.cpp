/*
 * Turns preset numbers and stored name bytes into text.
 */
#include "unit/PresetNames.h"

#include "unit/DeviceBlock.h"

#include <algorithm>

QString PresetCode(int presetNumber)
{
    // Codes count from 1, so preset 3 is F04 and preset 4, user index 0, is U01.
    if (presetNumber >= 0 && presetNumber < kFirstUserPreset)
        return QStringLiteral("F%1").arg(presetNumber + 1, 2, 10, QLatin1Char('0'));
    if (presetNumber >= kFirstUserPreset && presetNumber < kPresetCount)
        return UserSlotCode(presetNumber - kFirstUserPreset);
    return QString();
}

QString UserSlotCode(int userIndex)
{
    // The index is not checked: 16 would give U17.
    return QStringLiteral("U%1").arg(userIndex + 1, 2, 10, QLatin1Char('0'));
}

QString PresetNameBytes(const PresetName& name)
{
    return QString::fromLatin1(
        reinterpret_cast<const char*>(name.data()), static_cast<qsizetype>(name.size()));
}

QString PresetNameForDisplay(const PresetName& name)
{
    // Without a zero byte, find returns end() and the length is all seven bytes.
    const auto length = std::find(name.begin(), name.end(), 0) - name.begin();
    return QString::fromLatin1(reinterpret_cast<const char*>(name.data()), length).trimmed();
}
