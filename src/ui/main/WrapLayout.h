#pragma once

// Lays its items out left to right and starts a new line when the next one
// no longer fits, so a row of control groups needs no sideways scrolling on
// a narrow screen; its minimum width is that of its widest item.

#include <QLayout>
#include <QList>
#include <QRect>
#include <QSize>

class WrapLayout : public QLayout {
public:
    explicit WrapLayout(QWidget* parent = nullptr);
    ~WrapLayout() override;
    WrapLayout(const WrapLayout&) = delete;
    WrapLayout& operator=(const WrapLayout&) = delete;

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(items.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Places the items (only measures when apply is false); returns the height used.
    int Arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> items;
};
