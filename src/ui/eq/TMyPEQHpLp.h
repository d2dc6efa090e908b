#pragma once

#include <QGroupBox>

#include <array>

class ValueEdit;
class UpDown;
class QCheckBox;
class QComboBox;
class QLabel;
class QTimer;

// The parametric-EQ group of an equaliser page: one row per band with
// frequency, Q and gain boxes (each with an up/down), the filter type and a
// bypass box. It converts between its controls and band values, checks typed
// entries and reports every change with OnChange; GetNowIndex names the row
// the user changed last.
//
// Row controls are named by field and 0-based row: edFreq0, udFreq0, edQ0,
// udQ0, edGain0, udGain0, cbType0, cbByPass0, lbBand0.
class TMyPEQHpLp : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
    Q_PROPERTY(int ChannelNumber READ GetChannelNumber WRITE SetChannelNumber)

public:
    static constexpr int kRowCount = 15;

    explicit TMyPEQHpLp(QWidget* parent = nullptr);
    ~TMyPEQHpLp() override;

    int Tag() const { return tag; }
    void SetTag(int value) { tag = value; }

    // Rows outside 0..14 read as a row in its initial state.
    double GetFreqValue(int row) const; // Hz
    double GetQValue(int row) const;
    int GetQIndex(int row) const;
    double GetGainValue(int row) const; // dB
    int GetTypeValue(int row) const; // 0 Peak .. 4 High Cut
    bool GetBypassValue(int row) const;
    int GetNowIndex() const { return nowIndex; }

    // Band rows shown, 1..15; rows beyond keep their values hidden.
    int GetChannelNumber() const { return channelNumber; }
    void SetChannelNumber(int count);

    // Each fires OnChange but SetQValue. None of them moves the now index,
    // except a bypass box that changes, which counts as a click on it.
    void SetFreqValue(int row, double frequency);
    void SetQValue(int row, double qIndex);
    void SetGainValue(int row, double gain);
    // Types outside the list select "Peak".
    void SetTypeValue(int row, int type);
    void SetBypassValue(int row, bool state);
    void Change();

    // Frequency and gain of a band dragged on the plot, without OnChange:
    // the drag redraws and sends that band itself. The boxes show the new
    // values within kDragTextMs, or at once on ShowMovedBands.
    void MoveBand(int row, double frequency, double gain);
    // The boxes of every band moved since, brought up to date (end of a drag).
    void ShowMovedBands();
    static constexpr int kDragTextMs = 40;

    QSize sizeHint() const override;

    // "Band 2 gain: -12dB to 12dB": a box's name and range (field 0
    // frequency, 1 Q, 2 gain; row 0-based).
    static QString FieldName(int field, int row);
    static QString RangeText(int field, int row);

signals:
    void OnChange();
    // A typed value beyond a box's range was refused; text names the range.
    void Refused(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    enum Field { Freq, Q, Gain, kFieldCount };
    struct FieldBoxes {
        ValueEdit* edit = nullptr;
        UpDown* upDown = nullptr;
    };
    struct Row {
        QLabel* number = nullptr;
        std::array<FieldBoxes, kFieldCount> fields {};
        QComboBox* type = nullptr;
        QCheckBox* bypass = nullptr;
    };

    void BuildRow(int row);
    void LayoutRows();
    void UpDownClick(Field field, int row);
    void TypedEntry(Field field, int row);
    void SetPosition(Field field, int row, int position);
    void ShowPosition(Field field, int row);
    int Position(Field field, int row) const;
    void Touched(int row);
    void ShowRowHelp(int row);
    void ShowFieldHelp(Field field, int row);
    static bool ValidRow(int row) { return row >= 0 && row < kRowCount; }

    std::array<Row, kRowCount> rows {};
    std::array<QLabel*, 5> headers {};
    int channelNumber = kRowCount;
    int nowIndex = 0;
    int tag = 0;
    // Rows whose frequency and gain boxes wait for their text: repainting
    // them on every drag step would cost more than the plot itself.
    std::array<bool, kRowCount> movedRows {};
    QTimer* tmMovedTexts = nullptr;
};
