/*
 * Creates the label, slider, read-only value box and unit of one grid line and returns the slider;
 * the box shows startText until the caller changes it.
 */
#include "ui/dialogs/SliderRow.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

QSlider* AddSliderRow(
    QWidget* window, QGridLayout* grid, int line, const SliderRow& row, int boxWidth)
{
    auto* bar = new QSlider(Qt::Horizontal, window);
    bar->setObjectName(QString::fromLatin1(row.bar));
    // The range comes first because setValue clamps to it: with the default 0 to 99, a start of
    // 150 would become 99.
    bar->setRange(row.minimum, row.maximum);
    bar->setValue(row.start);
    bar->setMinimumWidth(kSliderMinimumWidth);
    auto* edit = new QLineEdit(QString::fromLatin1(row.startText), window);
    edit->setObjectName(QString::fromLatin1(row.edit));
    edit->setReadOnly(true);
    edit->setFixedWidth(boxWidth);
    grid->addWidget(new QLabel(QString::fromLatin1(row.label), window), line, 0);
    grid->addWidget(bar, line, 1);
    grid->addWidget(edit, line, 2);
    grid->addWidget(new QLabel(QString::fromLatin1(row.unit), window), line, 3);
    return bar;
}
