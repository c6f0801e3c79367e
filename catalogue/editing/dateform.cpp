#include "dateform.h"

#include "catalogue/schema/photorecord.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace catalogue {

Dateform::Dateform(QLineEdit *dateField, QLineEdit *searchBox, QWidget *parent)
    : QDialog(parent), Calendar1(new QCalendarWidget),
      Command1(new QPushButton(QStringLiteral("&Save Date"))),
      Command2(new QPushButton(QStringLiteral("&Cancel"))), dateField_(dateField),
      searchBox_(searchBox)
{
    setObjectName(QStringLiteral("Dateform"));
    setWindowTitle(QStringLiteral("Date Taken"));
    Calendar1->setObjectName(QStringLiteral("Calendar1"));
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2->setObjectName(QStringLiteral("Command2"));
    if (searchBox_)
        Command1->setText(QStringLiteral("&Search this Date"));
    Calendar1->setSelectedDate(QDate::currentDate());
    Calendar1->setGridVisible(true);
    // The day table inside takes the focus, so it carries the name as well.
    Calendar1->setAccessibleName(QStringLiteral("Date taken"));
    Calendar1->findChild<QAbstractItemView *>()->setAccessibleName(QStringLiteral("Date taken"));
    Command1->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Calendar1);
    layout->addLayout(buttons);

    connect(Command1, &QPushButton::clicked, this, &Dateform::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    // A double click on a day takes it, as the save button does.
    connect(Calendar1, &QCalendarWidget::activated, this, &Dateform::Command1_Click);
}

void Dateform::Command1_Click()
{
    const QString text = dateTakenText(Calendar1->selectedDate());
    if (searchBox_) {
        searchBox_->setText(text);
    } else if (dateField_) {
        dateField_->setText(text);
        dateField_->setEnabled(true);
    }
    accept();
}

} // namespace catalogue
