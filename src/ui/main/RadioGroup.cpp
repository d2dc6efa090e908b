/*
 * Builds one radio button per text and lets an exclusive button group keep the choice, with the
 * item index as button id.
 */
#include "ui/main/RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

RadioGroup::RadioGroup(const QStringList& items, QWidget* parent)
    : QGroupBox(parent)
{
    group = new QButtonGroup(this);
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        // Ids count from 0, so the group's -1 is free to mean no button.
        group->addButton(button, i);
        layout->addWidget(button);
    }
    connect(group, &QButtonGroup::idClicked, this, &RadioGroup::Click);
}

int RadioGroup::ItemIndex() const
{
    // Gives -1 while nothing is marked.
    return group->checkedId();
}

void RadioGroup::SetItemIndex(int index)
{
    if (QAbstractButton* button = group->button(index)) {
        // setChecked does not raise idClicked, so Click stays silent.
        button->setChecked(true);
        return;
    }
    // An exclusive group never unchecks its last button by itself.
    if (QAbstractButton* checked = group->checkedButton()) {
        group->setExclusive(false);
        checked->setChecked(false);
        group->setExclusive(true);
    }
}

int RadioGroup::Count() const
{
    return static_cast<int>(group->buttons().size());
}

QAbstractButton* RadioGroup::Item(int index) const
{
    return group->button(index);
}
