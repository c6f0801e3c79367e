#include "form5.h"

#include "failuremessages.h"
#include "platform/files/fileerror.h"
#include "platform/files/fileops.h"
#include "shared/messages.h"
#include "twips.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>

namespace recovery {

Form5::Form5(QString directory, QWidget *parent)
    : QDialog(parent), directory_(std::move(directory)), Maketxt(new QLineEdit(this)),
      Command1(new QPushButton(QStringLiteral("&Ok"), this)),
      Command2(new QPushButton(QStringLiteral("&Cancel"), this))
{
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("Make Directory"));
    setFixedSize(px(2835), px(1290));
    centreOnScreen(this);
    Maketxt->setObjectName(QStringLiteral("Maketxt"));
    Maketxt->setAccessibleName(QStringLiteral("New directory name"));
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2->setObjectName(QStringLiteral("Command2"));
    Maketxt->setGeometry(twipsRect(240, 240, 2415, 285));
    Command1->setGeometry(twipsRect(600, 600, 1695, 255));
    Command2->setGeometry(twipsRect(600, 840, 1695, 255));
    Command1->setAutoDefault(false);
    Command2->setAutoDefault(false);
    connect(Command1, &QPushButton::clicked, this, &Form5::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form5::Command2_Click);
}

void Form5::Command1_Click()
{
    if (Maketxt->text().isEmpty()) {
        accept();
        return;
    }
    try {
        files::makeDirectory(QDir(directory_).filePath(Maketxt->text()));
        accept();
    } catch (const files::FileError &error) {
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
