/*
 * Keeps a meter's segment counts, colours, range and position, and derives from them how many
 * segments are lit. A change of count, range or position recomputes the cached lit count, while a
 * colour change only repaints. Set the range before the position, because SetPosition clamps to
 * the range in force: with the default maximum of 100, position 150 is stored as 100, and a later
 * SetMax(200) does not bring it back.
 */
#pragma once

// A vertical segment bar in three zones (top, middle, bottom), as level
// meters show it: the lowest segments light up with the position, each in
// its zone's lit colour; the others show the zone's dark colour.

#include <QColor>
#include <QFrame>
#include <QRect>
#include <QSize>

class LProgressBar : public QFrame {
    Q_OBJECT
    Q_PROPERTY(int FirstNum READ FirstNum WRITE SetFirstNum)
    Q_PROPERTY(int SecondNum READ SecondNum WRITE SetSecondNum)
    Q_PROPERTY(int ThirdNum READ ThirdNum WRITE SetThirdNum)
    Q_PROPERTY(QColor FirstColor READ FirstColor WRITE SetFirstColor)
    Q_PROPERTY(QColor SecondColor READ SecondColor WRITE SetSecondColor)
    Q_PROPERTY(QColor ThirdColor READ ThirdColor WRITE SetThirdColor)
    Q_PROPERTY(QColor LFirstColor READ LFirstColor WRITE SetLFirstColor)
    Q_PROPERTY(QColor LSecondColor READ LSecondColor WRITE SetLSecondColor)
    Q_PROPERTY(QColor LThirdColor READ LThirdColor WRITE SetLThirdColor)
    Q_PROPERTY(int Max READ Max WRITE SetMax)
    Q_PROPERTY(int Min READ Min WRITE SetMin)
    Q_PROPERTY(int Position READ Position WRITE SetPosition)

public:
    // The values index dark and bright, so they must stay 0 to 2 in this order.
    enum Zone { Top, Middle, Bottom };

    explicit LProgressBar(QWidget* parent = nullptr);

    int FirstNum() const { return firstNum; }
    int SecondNum() const { return secondNum; }
    int ThirdNum() const { return thirdNum; }
    void SetFirstNum(int count);
    void SetSecondNum(int count);
    void SetThirdNum(int count);

    // The plain names are the unlit colours, the names with L the lit ones.
    QColor FirstColor() const { return dark[Top]; }
    QColor SecondColor() const { return dark[Middle]; }
    QColor ThirdColor() const { return dark[Bottom]; }
    QColor LFirstColor() const { return bright[Top]; }
    QColor LSecondColor() const { return bright[Middle]; }
    QColor LThirdColor() const { return bright[Bottom]; }
    void SetFirstColor(const QColor& c) { SetColor(dark[Top], c); }
    void SetSecondColor(const QColor& c) { SetColor(dark[Middle], c); }
    void SetThirdColor(const QColor& c) { SetColor(dark[Bottom], c); }
    void SetLFirstColor(const QColor& c) { SetColor(bright[Top], c); }
    void SetLSecondColor(const QColor& c) { SetColor(bright[Middle], c); }
    void SetLThirdColor(const QColor& c) { SetColor(bright[Bottom], c); }

    int Max() const { return maximum; }
    int Min() const { return minimum; }
    int Position() const { return position; }
    void SetMax(int value);
    void SetMin(int value);
    void SetPosition(int value);

    // Zero when all three counts are zero; Relight and SegmentRect check for that before dividing.
    int SegmentCount() const { return firstNum + secondNum + thirdNum; }
    // Segments counted from the bottom that show their lit colour.
    int LitCount() const { return lit; }
    // Segment k counts from the top.
    Zone SegmentZone(int k) const;
    QColor SegmentColor(int k) const;
    QRect SegmentRect(int k) const;

    // Inside the 2-pixel frame 128 pixels of height remain, 25 for each of the 5 default segments.
    QSize sizeHint() const override { return QSize(14, 132); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // count is one of the three count fields below; a negative value is stored as 0, which removes
    // the zone.
    void SetCount(int& count, int value);
    void SetColor(QColor& slot, const QColor& c);
    void Relight();

    int firstNum = 1;
    int secondNum = 1;
    int thirdNum = 3;
    QColor dark[3] { QColor(128, 0, 0), QColor(128, 128, 0), QColor(0, 128, 0) };
    QColor bright[3] { QColor(255, 0, 0), QColor(255, 255, 0), QColor(0, 255, 0) };
    int maximum = 100;
    int minimum = 0;
    int position = 0;
    // Derived by Relight and not set elsewhere; 0 already fits the default position, so the
    // constructor need not compute it.
    int lit = 0;
};
