#include "firststartwindow.h"

#include "shared/messages.h"

#include <QCommandLinkButton>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace catalogue {

FirstStartWindow::FirstStartWindow(const QString &folder, bool lost, QWidget *parent)
    : QDialog(parent), choices_(new QVBoxLayout)
{
    setObjectName(QStringLiteral("FirstStartWindow"));
    setWindowTitle(shared::ProgramTitle);
    auto *heading = new QLabel(lost ? QStringLiteral("Skyfolio.mdb not found, you may use the "
                                                     "recovery utility")
                                    : QStringLiteral("Welcome to Skyfolio."));
    heading->setObjectName(QStringLiteral("heading"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    auto *where = new QLabel(QStringLiteral("Your catalogue is kept in\n%1\n\nThere is none "
                                            "there yet. What do you want to begin with?")
                                 .arg(QDir::toNativeSeparators(folder)));
    where->setObjectName(QStringLiteral("where"));
    where->setTextInteractionFlags(Qt::TextSelectableByMouse);
    where->setWordWrap(true);

    addChoice(Choice::RestoreBackup, "restoreBackup", QStringLiteral("&Restore a backup"),
              QStringLiteral("Starts the recovery utility, which puts a saved catalogue and its "
                             "pictures back."));
    addChoice(Choice::BringInOld, "bringInOld",
              QStringLiteral("&Bring in the old program's catalogue"),
              QStringLiteral("Choose its Skyfolio.mdb, which stays as it is; its entries are "
                             "copied into a new catalogue here."));
    // The one choice that leaves nothing to undo is the one Enter takes.
    addChoice(Choice::StartEmpty, "startEmpty", QStringLiteral("Start with an &empty catalogue"),
              QStringLiteral("A backup can still be restored later."))
        ->setDefault(true);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
    QPushButton *cancel = buttons->button(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setText(QStringLiteral("&Cancel")); // not every platform's caption has an Alt key
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(where);
    layout->addLayout(choices_);
    layout->addWidget(buttons);
}

QPushButton *FirstStartWindow::addChoice(Choice choice, const char *name, const QString &caption,
                                         const QString &description)
{
    auto *button = new QCommandLinkButton(caption, description);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    connect(button, &QCommandLinkButton::clicked, this, [this, choice] { done(int(choice)); });
    choices_->addWidget(button);
    return button;
}

FirstStartWindow::Choice FirstStartWindow::ask()
{
    const int answer = exec();
    return answer == QDialog::Rejected ? Choice::Leave : Choice(answer);
}

} // namespace catalogue
