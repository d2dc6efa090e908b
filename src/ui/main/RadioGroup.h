#pragma once

#include <QGroupBox>
#include <QStringList>

class QAbstractButton;
class QButtonGroup;

// A group of radio buttons chosen by item index.
class RadioGroup : public QGroupBox {
    Q_OBJECT

public:
    explicit RadioGroup(const QStringList& items, QWidget* parent = nullptr);

    int ItemIndex() const;
    // Marks the item without reporting a click; out of range clears the mark.
    void SetItemIndex(int index);
    int Count() const;
    QAbstractButton* Item(int index) const;

signals:
    // A click by the user on item index.
    void Click(int index);

private:
    QButtonGroup* group = nullptr;
};
