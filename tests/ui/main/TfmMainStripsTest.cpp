// The strip tables against the pages they build: every control the refresh
// walks exists under its form name, and shows and stores its own record
// field.

#include "TfmMainFixture.h"

#include "editor/FieldText.h"
#include "editor/ValueScales.h"
#include "ui/main/LMyTrackBar.h"
#include "ui/main/RadioGroup.h"
#include "ui/main/UpDown.h"
#include "unit/PresetRecord.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QSet>

#include <algorithm>
#include <optional>

namespace {

Scale ScaleOf(const QObject* control)
{
    return static_cast<Scale>(control->property("Scale").toInt());
}

// A value of the field away from the default preset's; salt keeps fields of
// the same range apart.
std::uint32_t OddValue(const FieldInfo& field, std::uint32_t defaultValue, std::uint32_t salt)
{
    const std::uint32_t values = field.maxRaw - field.minRaw + 1;
    std::uint32_t offset = ((values - 1) * 2 / 3 + salt) % values;
    if (field.minRaw + offset == defaultValue)
        offset = (offset + 1) % values;
    return field.minRaw + offset;
}

// Every field the refresh shows moves off its default, so a control left
// alone or fed from another field shows the wrong value.
void OddRecord(LUnitControl& unit)
{
    const PresetRecord defaults = DefaultPreset();
    PresetRecord record = unit.Record();
    std::uint32_t salt = 0;
    for (const ShownRow& row : TfmMain::RefreshOrder()) {
        if (const FieldInfo* field = row.field != nullptr ? FindField(row.field) : nullptr)
            field->set(record, OddValue(*field, field->get(defaults), salt++));
    }
    // At its top the effect limit lets the effect level show unclamped.
    FindField("effect.limit")->set(record, FindField("effect.limit")->maxRaw);
    const PresetImage image = ToPresetImage(record);
    unit.ApplyPresetImage(image.data(), image.size());
    // The image leaves out what only the processor keeps.
    unit.SetInputSelect(record.inSelect);
    unit.SetMute(record.mute);
    unit.SetPreGain(0, record.preGain0);
    unit.SetPreGain(1, record.preGain1);
    unit.SetParameterBackup(record.paramBackup);
}

// One step along a control's range: up, or down at the top.
int NextPosition(int position, int min, int max)
{
    return position < max ? position + 1 : std::max(min, position - 1);
}

class StripFieldsTest : public TfmMainFixture {
protected:
    // What the control shows, as the raw value of its row's field.
    std::optional<std::uint32_t> Shown(const ShownRow& row) const
    {
        const QString name = QLatin1String(row.name);
        switch (row.shows) {
        case Shows::Fader:
        case Shows::CutFader: {
            const auto* fader = Find<LMyTrackBar>(name);
            return PositionToRaw(ScaleOf(fader), fader->Position());
        }
        case Shows::UpDown: {
            const auto* upDown = Find<UpDown>(name);
            return PositionToRaw(ScaleOf(upDown), upDown->Position());
        }
        case Shows::Check: return Find<QCheckBox>(name)->isChecked() ? 1 : 0;
        case Shows::Choice: return Find<RadioGroup>(name)->ItemIndex();
        case Shows::CutType: {
            const QString type = Find<QComboBox>(name)->currentText();
            return static_cast<std::uint32_t>(CutTypeTexts().indexOf(type));
        }
        case Shows::Mute: return Find<QAbstractButton>(name)->isChecked() ? 1 : 0;
        case Shows::MenuTick: return Find<QAction>(name)->isChecked() ? 1 : 0;
        default: return std::nullopt; // shows no field of its own
        }
    }

    // Changes the control the way the user's input would reach it.
    void Move(const ShownRow& row)
    {
        const QString name = QLatin1String(row.name);
        switch (row.shows) {
        case Shows::Fader:
        case Shows::CutFader: {
            auto* fader = Find<LMyTrackBar>(name);
            fader->setValue(NextPosition(fader->Position(), fader->minimum(), fader->maximum()));
            break;
        }
        case Shows::UpDown: {
            auto* upDown = Find<UpDown>(name);
            upDown->SetPosition(NextPosition(upDown->Position(), upDown->Min(), upDown->Max()));
            break;
        }
        case Shows::Check: Find<QAbstractButton>(name)->click(); break;
        case Shows::Choice: {
            auto* group = Find<RadioGroup>(name);
            group->Item(NextPosition(group->ItemIndex(), 0, group->Count() - 1))->click();
            break;
        }
        case Shows::CutType: {
            auto* combo = Find<QComboBox>(name);
            QTest::keyClick(combo, combo->currentIndex() > 0 ? Qt::Key_Up : Qt::Key_Down);
            break;
        }
        case Shows::Mute: Find<QAbstractButton>(name)->click(); break;
        case Shows::MenuTick: Find<QAction>(name)->trigger(); break;
        default: break;
        }
    }
};

TEST_F(StripFieldsTest, EveryRefreshedControlExistsOnceAndNamesARecordField)
{
    QSet<QString> seen;
    for (const ShownRow& row : TfmMain::RefreshOrder()) {
        const QString name = QLatin1String(row.name);
        SCOPED_TRACE(name.toStdString());
        EXPECT_NE(window->findChild<QObject*>(name), nullptr);
        EXPECT_FALSE(seen.contains(name));
        seen.insert(name);
        if (row.field != nullptr) {
            EXPECT_NE(FindField(row.field), nullptr) << row.field;
        }
    }
}

// Each control shows its row's field and, moved, stores into that same
// field: a row naming another channel's field fails one or the other.
TEST_F(StripFieldsTest, EveryControlShowsAndStoresItsOwnField)
{
    ShowWorkingSet(OddRecord);
    for (const ShownRow& row : TfmMain::RefreshOrder()) {
        SCOPED_TRACE(row.name);
        const std::optional<std::uint32_t> before = Shown(row);
        if (!before || row.field == nullptr)
            continue;
        const FieldInfo* field = FindField(row.field);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(*before, field->get(window->Unit().Record()));
        Move(row);
        const std::uint32_t after = *Shown(row);
        EXPECT_NE(after, *before);
        EXPECT_EQ(field->get(window->Unit().Record()), after);
    }
}

} // namespace
