/*
 * Builds the device blocks of the factory presets and of an unused user slot. Each starts from
 * DefaultPreset, so a Make function sets only what differs, and ToDeviceBlock then adds the stored
 * mark or leaves it out.
 */
#include "sim/FactoryPresets.h"

#include "unit/PresetRecord.h"

namespace {

// Small, audible differences, so that a recall shows on every page it touches.
void MakeKtv2(PresetRecord& r)
{
    r.echoLevel = 60;
    r.echoRepeat = 55;
    r.echoDelay = 230;
    r.rvbLevel = 30;
    r.inAPeq[2].gain = 28;
    r.out1Gain = 86;
    // On LevelModel's scale, two steps per dB with 180 as 0 dB, this limits Out1 from -2 dB.
    r.out1Comp.threshold = 176;
}

void MakeKtv3(PresetRecord& r)
{
    r.rvbLevel = 45;
    r.rvbTime = 90;
    r.rvbPreDelay = 80;
    r.echoLevel = 35;
    r.effectLevel = 60;
    r.inBPeq[0].gain = 30;
    r.out2Comp.threshold = 172;
}

void MakeKtv4(PresetRecord& r)
{
    r.fbt = 3;
    r.echoDelay = 150;
    r.echoRepeat = 40;
    r.inBPeq[4].gain = 30;
    r.out3Gain = 96;
    r.out1Comp.threshold = 178;
    r.out3Comp.threshold = 170;
}

} // namespace

DeviceBlock FactoryPresetBlock(int number)
{
    PresetRecord record = DefaultPreset();
    switch (number) {
    case 1:
        record.name = MakePresetName("KTV2");
        MakeKtv2(record);
        break;
    case 2:
        record.name = MakePresetName("KTV3");
        MakeKtv3(record);
        break;
    case 3:
        record.name = MakePresetName("KTV4");
        MakeKtv4(record);
        break;
    // Number 0 and anything outside 1..3 keep the default record, its name included.
    default: break;
    }
    return ToDeviceBlock(record, kBlockStored);
}

DeviceBlock EmptyUserBlock()
{
    PresetRecord record = DefaultPreset();
    record.name = MakePresetName("Default");
    return ToDeviceBlock(record, 0);
}
