/*
 * Shows a table of equaliser bands, each row with frequency, Q and gain boxes, a type list and a
 * bypass tick. The position of an up/down is the value in force; the text beside it is made from
 * that position, and typed text is turned back into one. What the user changes ends in Touched,
 * which notes the row and emits OnChange, while the setters write positions directly. A dragged
 * band moves its positions at once and its texts later, on a timer. All rows are built in the
 * constructor, and the layout shows as many as the channel number asks for.
 */
#include "ui/eq/TMyPEQHpLp.h"

#include "editor/ControlNames.h"
#include "editor/Language.h"
#include "eq/ChannelCurves.h"
#include "eq/FreqScale.h"
#include "eq/PeqEntry.h"
#include "ui/eq/ReadableText.h"
#include "ui/main/FocusWheel.h"
#include "ui/main/UpDown.h"
#include "ui/main/ValueEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QResizeEvent>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace {

constexpr int kInitialWidth = 490;
constexpr int kInitialHeight = 220;
// Used twice: as the up/down's width and as the text margin that keeps the typed value clear of
// it.
constexpr int kUpDownWidth = 20;
constexpr int kFewRows = 4; // up to this many rows keep fixed-height boxes
constexpr int kFewRowsBoxHeight = 18;

// All that differs between the three number fields. kFields is indexed by Field, so its order has
// to match that enum. The limits and the initial value are up/down positions, not hertz or
// decibels.
struct FieldRule {
    const char* editName;
    const char* upDownName;
    int min;
    int max;
    int initial;
    QString (*text)(int position);
    // The up/down position a typed text selects, or nothing when it is bad
    // or beyond the range.
    TypedNumber (*typed)(const QString& text);
    const char* name; // in the refusal and the tool tip
};

QString FreqText(int position)
{
    return FormatPeqFreq(PeqFreqOfPosition(position));
}

QString QText(int position)
{
    // The clamp keeps a position beyond the range from reading outside QTable.
    return FormatPeqQ(QTable[static_cast<std::size_t>(std::clamp(position, 0, kPeqQIndexMax))]);
}

QString GainText(int position)
{
    return FormatPeqGain(PeqGainOfPosition(position));
}

// Turns a parsed table index into an up/down position by moving its origin. A raw value equal to
// the offset becomes position 0; an empty one stays empty, and the range flag passes through.
TypedNumber Shifted(TypedNumber typed, int offset)
{
    if (typed.raw)
        *typed.raw -= offset;
    return typed;
}

TypedNumber TypedFreq(const QString& text)
{
    return Shifted(ParseTypedFreq(text), kFreqIndex1k);
}

TypedNumber TypedQ(const QString& text)
{
    // Needs no shift: Q positions start at 0 and index QTable directly.
    return ParseTypedQ(text);
}

TypedNumber TypedGain(const QString& text)
{
    return Shifted(ParseTypedGain(text), kPeqGainIndexZero);
}

// By field: frequency, Q, gain.
const FieldRule kFields[] = {
    { "edFreq", "udFreq", kPeqFreqPositionMin, kPeqFreqPositionMax, 0, FreqText, TypedFreq,
        QT_TRANSLATE_NOOP("TMyPEQHpLp", "Band %1 frequency") },
    { "edQ", "udQ", 0, kPeqQIndexMax, kPeqQIndexInitial, QText, TypedQ,
        QT_TRANSLATE_NOOP("TMyPEQHpLp", "Band %1 Q") },
    { "edGain", "udGain", -kPeqGainPositionMax, kPeqGainPositionMax, 0, GainText, TypedGain,
        QT_TRANSLATE_NOOP("TMyPEQHpLp", "Band %1 gain") },
};

// Rows 1..10 match the band markers on the plot; the rest are our own.
const QColor kRowColours[TMyPEQHpLp::kRowCount] = {
    { 255, 0, 0 },
    { 255, 255, 0 },
    { 255, 0, 255 },
    { 0, 255, 255 },
    { 0, 255, 0 },
    { 0, 0, 255 },
    { 166, 202, 240 },
    { 128, 0, 128 },
    { 0, 128, 128 },
    { 128, 0, 0 },
    { 128, 128, 128 },
    { 128, 128, 0 },
    { 0, 0, 128 },
    { 0, 128, 0 },
    { 192, 192, 192 },
};

// Object names count rows from 0 while the labels count from 1: the row labelled 1 holds edFreq0.
QString RowName(const char* prefix, int row)
{
    return QLatin1String(prefix) + QString::number(row);
}

} // namespace

TMyPEQHpLp::TMyPEQHpLp(QWidget* parent)
    : QGroupBox(parent)
{
    const char* const headerNames[] = { "lbEQ", "lbFrequency", "lbQ", "lbGain", "lbType" };
    // Marked for translation here and looked up by tr when the lambda runs, so the header can
    // follow a change of language. The order matches headerNames.
    static const char* const headerTexts[] = { QT_TR_NOOP("EQ"), QT_TR_NOOP("Frequency"),
        QT_TR_NOOP("Q"), QT_TR_NOOP("Gain"), QT_TR_NOOP("Type") };
    for (std::size_t c = 0; c < headers.size(); ++c) {
        QLabel* header = headers[c] = new QLabel(this);
        header->setObjectName(QLatin1String(headerNames[c]));
        const char* text = headerTexts[c];
        FollowLanguage(header, [header, text] { header->setText(tr(text)); });
    }
    // Rows are never added later; SetChannelNumber just shows or hides them.
    for (int row = 0; row < kRowCount; ++row)
        BuildRow(row);
    tmMovedTexts = new QTimer(this);
    tmMovedTexts->setSingleShot(true);
    tmMovedTexts->setInterval(kDragTextMs);
    connect(tmMovedTexts, &QTimer::timeout, this, &TMyPEQHpLp::ShowMovedBands);
    // Qt holds back the resize event of a widget not yet shown, so the rows are laid out by hand
    // as well.
    resize(kInitialWidth, kInitialHeight);
    LayoutRows();
}

TMyPEQHpLp::~TMyPEQHpLp()
{
    // A box that loses the focus while the group is going away must not
    // report a typed entry to a half-destroyed group.
    for (const Row& r : rows) {
        // The boxes are deleted by the base class after this body, when the group's own members
        // are already gone.
        for (const FieldBoxes& boxes : r.fields)
            disconnect(boxes.edit, nullptr, this, nullptr);
    }
}

void TMyPEQHpLp::BuildRow(int row)
{
    Row& r = rows[static_cast<std::size_t>(row)];
    r.number = new QLabel(QString::number(row + 1), this);
    r.number->setObjectName(RowName("lbBand", row));
    r.number->setAlignment(Qt::AlignCenter);
    // Without this the label would not paint the row colour set as its Window colour.
    r.number->setAutoFillBackground(true);
    QPalette palette = r.number->palette();
    const QColor colour = kRowColours[row];
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::WindowText, TextColourOn(colour));
    r.number->setPalette(palette);

    for (int f = 0; f < kFieldCount; ++f) {
        const FieldRule& rule = kFields[f];
        const Field field = static_cast<Field>(f);
        FieldBoxes& boxes = r.fields[static_cast<std::size_t>(f)];
        boxes.edit = new ValueEdit(this);
        boxes.edit->setObjectName(RowName(rule.editName, row));
        boxes.edit->setProperty("Tag", row);
        boxes.edit->SetMaxTyped(kPeqEditMaxLength);
        boxes.edit->setTextMargins(0, 0, kUpDownWidth, 0);
        boxes.upDown = new UpDown(this);
        boxes.upDown->setObjectName(RowName(rule.upDownName, row));
        boxes.upDown->setProperty("Tag", row);
        boxes.upDown->SetRange(rule.min, rule.max);
        boxes.upDown->SetPositionQuiet(rule.initial);
        boxes.edit->setText(rule.text(rule.initial));
        // The position is set before UpDownClick, which reads it for the text. Field and row are
        // captured by value because the handler outlives this call.
        boxes.upDown->SetChangingEx([this, field, row](UpDown& upDown, int requested) {
            upDown.SetPositionQuiet(requested);
            UpDownClick(field, row);
            return std::optional<int>();
        });
        connect(boxes.upDown, &UpDown::PositionChanged, this,
            [this, field, row] { ShowFieldHelp(field, row); });
        // Leaving the box and pressing Enter take the same path, so an entry counts either way.
        connect(boxes.edit, &ValueEdit::Exit, this, [this, field, row] { TypedEntry(field, row); });
        connect(
            boxes.edit, &ValueEdit::EnterKey, this, [this, field, row] { TypedEntry(field, row); });
    }

    r.type = new QComboBox(this);
    r.type->setObjectName(RowName("cbType", row));
    r.type->setProperty("Tag", row);
    r.type->addItems(PeqTypeTexts());
    r.type->setCurrentIndex(0);
    WheelOnlyWithFocus(r.type);
    // activated fires for the user's choice but not for setCurrentIndex, so SetTypeValue does not
    // come back through Touched.
    connect(r.type, qOverload<int>(&QComboBox::activated), this, [this, row] { Touched(row); });

    QCheckBox* bypass = r.bypass = new QCheckBox(this);
    FollowLanguage(bypass, [bypass] { bypass->setText(tr("ByPass")); });
    r.bypass->setObjectName(RowName("cbByPass", row));
    r.bypass->setProperty("Tag", row);
    // Likewise clicked is not emitted by setChecked, and SetBypassValue has to call Touched
    // itself.
    connect(r.bypass, &QCheckBox::clicked, this, [this, row] { Touched(row); });
    // Comes last because the help reads each field's up/down and sets tips on all the boxes.
    ShowRowHelp(row);
}

// --- values ------------------------------------------------------------------

int TMyPEQHpLp::Position(Field field, int row) const
{
    // A row out of range answers with the field's initial position, so the getters built on this
    // return a usable default.
    if (!ValidRow(row))
        return kFields[field].initial;
    return rows[static_cast<std::size_t>(row)].fields[field].upDown->Position();
}

// Expects a valid row: the public setters check theirs, and TypedEntry gets its row from BuildRow.
// Leaves reporting the change to the caller.
void TMyPEQHpLp::SetPosition(Field field, int row, int position)
{
    const FieldBoxes& boxes = rows[static_cast<std::size_t>(row)].fields[field];
    boxes.upDown->SetPositionQuiet(position);
    ShowPosition(field, row);
}

void TMyPEQHpLp::ShowPosition(Field field, int row)
{
    const FieldBoxes& boxes = rows[static_cast<std::size_t>(row)].fields[field];
    // A box whose text stays the same is not repainted.
    const QString text = kFields[field].text(boxes.upDown->Position());
    if (boxes.edit->text() != text)
        boxes.edit->setText(text);
}

double TMyPEQHpLp::GetFreqValue(int row) const
{
    return PeqFreqOfPosition(Position(Freq, row));
}

double TMyPEQHpLp::GetQValue(int row) const
{
    // Not clamped here, unlike in QText: it relies on the Q up/down staying within the range given
    // in BuildRow.
    return QTable[static_cast<std::size_t>(Position(Q, row))];
}

int TMyPEQHpLp::GetQIndex(int row) const
{
    return Position(Q, row);
}

double TMyPEQHpLp::GetGainValue(int row) const
{
    return PeqGainOfPosition(Position(Gain, row));
}

int TMyPEQHpLp::GetTypeValue(int row) const
{
    return ValidRow(row) ? rows[static_cast<std::size_t>(row)].type->currentIndex() : 0;
}

bool TMyPEQHpLp::GetBypassValue(int row) const
{
    return ValidRow(row) && rows[static_cast<std::size_t>(row)].bypass->isChecked();
}

void TMyPEQHpLp::SetChannelNumber(int count)
{
    // A count of 0 still leaves one row, and no count goes beyond the rows built.
    channelNumber = std::clamp(count, 1, kRowCount);
    LayoutRows();
    // sizeHint depends on the number of rows, so the parent layout has to ask for it again.
    updateGeometry();
}

void TMyPEQHpLp::SetFreqValue(int row, double frequency)
{
    if (!ValidRow(row))
        return;
    SetPosition(Freq, row, FreqValueToPosition(frequency));
    Change();
}

void TMyPEQHpLp::SetQValue(int row, double qIndex)
{
    if (!ValidRow(row))
        return;
    // Drops the fraction and takes NaN as 0: 3.7 gives 3, -2 gives 0. The clamp works on the
    // double, since converting one beyond int's range would be undefined.
    const double index = std::isnan(qIndex) ? 0.0 : std::trunc(qIndex);
    SetPosition(Q, row, static_cast<int>(std::clamp(index, 0.0, double(kPeqQIndexMax))));
}

void TMyPEQHpLp::SetGainValue(int row, double gain)
{
    if (!ValidRow(row))
        return;
    // The text shows the gain in force, also for a value the box cannot take.
    SetPosition(Gain, row, GainValueToPosition(gain));
    Change();
}

void TMyPEQHpLp::SetTypeValue(int row, int type)
{
    if (!ValidRow(row))
        return;
    // A type outside the list falls back to the first entry.
    rows[static_cast<std::size_t>(row)].type->setCurrentIndex(
        type >= 0 && type < kPeqTypeCount ? type : 0);
    Change();
}

void TMyPEQHpLp::SetBypassValue(int row, bool state)
{
    if (!ValidRow(row))
        return;
    QCheckBox* box = rows[static_cast<std::size_t>(row)].bypass;
    // Touched also makes this row nowIndex, which happens just when the tick really changes.
    if (box->isChecked() != state) {
        box->setChecked(state);
        Touched(row);
    }
    Change();
}

void TMyPEQHpLp::Change()
{
    emit OnChange();
}

// Made for dragging: the getters give the new frequency and gain at once, while the texts wait for
// the timer. It does not call Change, so the caller has to act on the move.
void TMyPEQHpLp::MoveBand(int row, double frequency, double gain)
{
    if (!ValidRow(row))
        return;
    Row& r = rows[static_cast<std::size_t>(row)];
    r.fields[Freq].upDown->SetPositionQuiet(FreqValueToPosition(frequency));
    r.fields[Gain].upDown->SetPositionQuiet(GainValueToPosition(gain));
    movedRows[static_cast<std::size_t>(row)] = true;
    // A running timer is not restarted. During a steady drag the texts therefore catch up about
    // every kDragTextMs, with the latest position, instead of waiting for the drag to pause.
    if (!tmMovedTexts->isActive())
        tmMovedTexts->start();
}

// Runs from the timer, or directly when the texts must be right at once. Stopping the timer avoids
// a second, empty round.
void TMyPEQHpLp::ShowMovedBands()
{
    tmMovedTexts->stop();
    for (int row = 0; row < kRowCount; ++row) {
        // Reads and clears the mark in one step, so each moved row is shown once.
        if (!std::exchange(movedRows[static_cast<std::size_t>(row)], false))
            continue;
        ShowPosition(Freq, row);
        ShowPosition(Gain, row);
    }
}

// --- the user's changes ------------------------------------------------------

void TMyPEQHpLp::Touched(int row)
{
    // Set before the signal, because directly connected slots run inside Change and may ask which
    // row it was.
    nowIndex = row;
    Change();
}

void TMyPEQHpLp::UpDownClick(Field field, int row)
{
    const FieldBoxes& boxes = rows[static_cast<std::size_t>(row)].fields[field];
    // The text is renewed before the focus moves. If the edit loses the focus and reports an
    // entry, TypedEntry then reads the new value, not the old one.
    boxes.edit->setText(kFields[field].text(boxes.upDown->Position()));
    Touched(row);
    boxes.upDown->setFocus(Qt::OtherFocusReason);
}

void TMyPEQHpLp::TypedEntry(Field field, int row)
{
    // A drag may have left an old text in the box; read as an entry, it would put the band back
    // where it was.
    ShowMovedBands();
    const FieldBoxes& boxes = rows[static_cast<std::size_t>(row)].fields[field];
    const TypedNumber typed = kFields[field].typed(boxes.edit->text());
    // Refused for its range: the box goes back, and nothing is sent.
    if (typed.outOfRange) {
        // Setting the position already in force restores its text.
        SetPosition(field, row, boxes.upDown->Position());
        boxes.edit->CaretToEnd();
        emit Refused(RangeText(field, row));
        return;
    }
    // Unreadable text falls back to the position in force. A good entry is rewritten in the
    // field's own format, so the box shows the step chosen rather than what was typed.
    SetPosition(field, row, typed.raw.value_or(boxes.upDown->Position()));
    if (!typed.raw)
        boxes.edit->CaretToEnd();
    Touched(row);
}

void TMyPEQHpLp::ShowRowHelp(int row)
{
    for (int f = 0; f < kFieldCount; ++f)
        ShowFieldHelp(static_cast<Field>(f), row);
    const Row& r = rows[static_cast<std::size_t>(row)];
    if (r.type != nullptr)
        r.type->setToolTip(
            tr("Band %1 type").arg(row + 1) + QLatin1Char('\n') + ControlNames::ListKeys());
    if (r.bypass != nullptr)
        r.bypass->setToolTip(tr("Band %1 bypass: the band is heard flat while ticked").arg(row + 1)
            + QLatin1Char('\n') + tr("Space ticks and unticks it"));
}

// Name and range, the value in force, the keys.
void TMyPEQHpLp::ShowFieldHelp(Field field, int row)
{
    const FieldBoxes& boxes = rows[static_cast<std::size_t>(row)].fields[field];
    // Holds the present value, so the tip must be made anew whenever the position changes;
    // BuildRow connects PositionChanged for that.
    const QString head = RangeText(field, row) + QLatin1Char('\n')
        + kFields[field].text(boxes.upDown->Position()) + QLatin1Char('\n');
    boxes.edit->setToolTip(head + ControlNames::TypedBoxKeys());
    boxes.upDown->setToolTip(head + ControlNames::UpDownKeys());
}

void TMyPEQHpLp::changeEvent(QEvent* event)
{
    QGroupBox::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        // Tool tips store finished text, so a new language reaches them only when they are built
        // again.
        for (int row = 0; row < kRowCount; ++row)
            ShowRowHelp(row);
    }
}

QString TMyPEQHpLp::FieldName(int field, int row)
{
    return tr(kFields[field].name).arg(row + 1);
}

QString TMyPEQHpLp::RangeText(int field, int row)
{
    const FieldRule& rule = kFields[field];
    // One arg call with three strings fills all places in a single pass, so a percent sign in a
    // translated name cannot be taken for a place marker.
    return tr("%1: %2 to %3").arg(FieldName(field, row), rule.text(rule.min), rule.text(rule.max));
}

// --- layout ------------------------------------------------------------------

QSize TMyPEQHpLp::sizeHint() const
{
    const int rowHeight = std::max(20, fontMetrics().height() + 6);
    // The reverse of the height formula in LayoutRows, the header counting as one more row. Ten
    // rows of 20 pixels give 11 * 20 + 10 + 30 = 260, from which LayoutRows gets (260 - 10 - 30) /
    // 11 = 20 again.
    return { kInitialWidth, (channelNumber + 1) * rowHeight + channelNumber + 30 };
}

void TMyPEQHpLp::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    LayoutRows();
}

void TMyPEQHpLp::LayoutRows()
{
    const int n = channelNumber;
    // Five equal columns share what the fixed margins leave: at the initial width of 490 that is
    // 406 / 5 = 81 pixels each. The lower limit of 1 keeps sizes positive in a very small group.
    const int w = std::max(1, (width() - 84) / 5);
    const int h = std::max(1, (height() - n - 30) / (n + 1));
    const bool few = n <= kFewRows;

    headers[0]->setGeometry(8, 15, 20, h);
    // Puts each header 5 pixels to the right of its column: with w = 81 the frequency header
    // starts at 45 and its boxes at 40.
    for (int c = 1; c < static_cast<int>(headers.size()); ++c)
        headers[static_cast<std::size_t>(c)]->setGeometry(12 * c + (c - 1) * w + 33, 15, w, h);

    for (int row = 0; row < kRowCount; ++row) {
        const Row& r = rows[static_cast<std::size_t>(row)];
        // Rows beyond the count are placed too and merely hidden, so they keep their values.
        const bool shown = row < n;
        // With ten rows in a height of 220, h is 16: the first row starts at 33 and each next one
        // 18 lower, the last at 195.
        const int top = h + row * (h + 2) + 17;
        r.number->setGeometry(8, top, 20, few ? kFewRowsBoxHeight : h - 2);
        const int lefts[kFieldCount] = { 40, 52 + w, 64 + 2 * w };
        for (int f = 0; f < kFieldCount; ++f) {
            const FieldBoxes& boxes = r.fields[static_cast<std::size_t>(f)];
            const int editTop = f == Freq ? top : top - 1;
            boxes.edit->setGeometry(lefts[f], editTop, w, h);
            // Lies over the right end of the edit, 2 pixels in from its edge. With few rows it
            // keeps its fixed height while the edit grows with the group.
            boxes.upDown->setGeometry(lefts[f] + w - 2 - kUpDownWidth, editTop + 2, kUpDownWidth,
                few ? kFewRowsBoxHeight : h - 1);
            // The two are overlapping siblings; the up/down must be on top to be seen and clicked.
            boxes.upDown->raise();
            boxes.edit->setVisible(shown);
            boxes.upDown->setVisible(shown);
        }
        r.type->setGeometry(76 + 3 * w, top - 1, w, h);
        // Narrower than its column by 20 pixels, but never less than 1.
        r.bypass->setGeometry(88 + 4 * w, top - 1, std::max(1, w - 20), h);
        r.number->setVisible(shown);
        r.type->setVisible(shown);
        r.bypass->setVisible(shown);
    }
}
