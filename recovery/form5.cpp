/*
 * Asks for a name and makes a directory of that name inside directory_, telling the caller only
 * through the dialog's result. Ok closes with Accepted once the directory is made, or at once when
 * the box is empty, so Accepted alone does not prove that a directory was added. Cancel closes
 * with Rejected. A file error is shown in a message and leaves the dialog open, so that another
 * name can be tried.
 */
#include "form5.h"

#include "failuremessages.h"
#include "platform/files/fileerror.h"
#include "platform/files/fileops.h"
#include "shared/messages.h"
#include "windowlayout.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace recovery {

Form5::Form5(QString directory, QWidget *parent)
    : QDialog(parent), directory_(std::move(directory)), Maketxt(new QLineEdit(this)),
      Command1(new QPushButton(QStringLiteral("&Ok"), this)),
      Command2(new QPushButton(QStringLiteral("&Cancel"), this))
{
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("Make Directory"));
    Maketxt->setObjectName(QStringLiteral("Maketxt"));
    Maketxt->setAccessibleName(QStringLiteral("New directory name"));
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2->setObjectName(QStringLiteral("Command2"));
    // The name across the top, Ok and Cancel one under the other in the middle below it.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 8);
    column->setSpacing(4);
    column->addWidget(Maketxt);
    for (QPushButton *button : {Command1, Command2}) {
        button->setMinimumWidth(113);
        column->addWidget(button, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
    // Called after the column is filled, because the opening size also depends on what the layout
    // needs.
    openCentred(this, {240, 86}); // wide enough for its title in a title bar
    // Without auto-default, Enter typed in the name box presses neither button.
    Command1->setAutoDefault(false);
    Command2->setAutoDefault(false);
    connect(Command1, &QPushButton::clicked, this, &Form5::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form5::Command2_Click);
}

void Form5::Command1_Click()
{
    // An empty name would resolve to directory_ itself, so there is nothing to make.
    if (Maketxt->text().isEmpty()) {
        accept();
        return;
    }
    try {
        files::makeDirectory(QDir(directory_).filePath(Maketxt->text()));
        accept();
    } catch (const files::FileError &error) {
        // This number is reported as a name already taken; others show their own description.
        if (error.number() == files::PathFileAccess)
            shared::showMessage(this, QStringLiteral("Directory Already excist"),
                                QStringLiteral("Directory"), ui::MessageIcon::Critical);
        else
            shared::showMessage(this, undefinedError(error.description()),
                                QStringLiteral("Directory"), ui::MessageIcon::Critical);
    }
}

void Form5::Command2_Click()
{
    reject();
}

} // namespace recovery
