/*
 * Lets the user tick any of eight fields and hands the choice back as eight flags. The constructor
 * builds the boxes and wires the buttons: two set all boxes alike through setAll, the third
 * accepts the dialog. ticked reads the boxes as they stand, whether or not the dialog was
 * accepted, so the caller must check the dialog's result itself.
 */
#include "copyselect.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace catalogue {

CopySelect::CopySelect(QWidget *parent)
    : QDialog(parent), Command1(new QPushButton(QStringLiteral("&Uncheck All"))),
      Command2(new QPushButton(QStringLiteral("&Check All"))),
      Command3(new QPushButton(QStringLiteral("Co&py Selected")))
{
    setObjectName(QStringLiteral("CopySelect"));
    setWindowTitle(QStringLiteral("Copy Select"));
    // The order is a contract: flag i of ticked belongs to caption i.
    static const char *const Captions[] = {
        "Airline",        "Country",    "Type", "Registration", "Construction Number",
        "Location Taken", "Date Taken", "Info"};
    auto *boxes = new QGridLayout;
    for (int i = 0; i < 8; ++i) {
        Check1[i] = new QCheckBox(QString::fromLatin1(Captions[i]));
        Check1[i]->setObjectName(QStringLiteral("Check1(%1)").arg(i));
        // Fills downwards in two columns of four: i = 5 lands in row 1, column 1.
        boxes->addWidget(Check1[i], i % 4, i / 4);
    }
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2->setObjectName(QStringLiteral("Command2"));
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    buttons->addStretch();
    buttons->addWidget(Command3);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addLayout(buttons);

    connect(Command1, &QPushButton::clicked, this, [this] { setAll(false); });
    connect(Command2, &QPushButton::clicked, this, [this] { setAll(true); });
    connect(Command3, &QPushButton::clicked, this, &QDialog::accept);
}

std::array<bool, 8> CopySelect::ticked() const
{
    std::array<bool, 8> out{};
    for (int i = 0; i < 8; ++i)
        out[i] = Check1[i]->isChecked();
    return out;
}

void CopySelect::setAll(bool checked)
{
    for (QCheckBox *box : Check1)
        box->setChecked(checked);
}

} // namespace catalogue
