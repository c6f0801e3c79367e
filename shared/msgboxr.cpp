/*
 * Asks a Yes/No question and writes the answer into a variable of the caller's through the
 * reference answer_. Each button stores its answer before it closes the dialog, and the reject()
 * override does the same for the other ways out. ask() runs the dialog modally and reads the
 * variable once it has closed.
 */
#include "msgboxr.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace shared {

// The answer must outlive the dialog, which keeps a reference and no copy.
MsgBoxR::MsgBoxR(const MsgBoxRTexts &texts, Answer &answer, QWidget *parent)
    : QDialog(parent), answer_(answer), Picture1(new QLabel), Label1(new QLabel(texts.question)),
      Command1(new QPushButton(QStringLiteral("&Yes"))),
      Command2(new QPushButton(QStringLiteral("&No")))
{
    setObjectName(QStringLiteral("MsgBoxR"));
    setWindowTitle(texts.caption);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2->setObjectName(QStringLiteral("Command2"));
    Picture1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(48, 48));
    Label1->setWordWrap(true);
    Command2->setDefault(true); // Enter does not destroy anything by accident

    auto *question = new QHBoxLayout;
    question->addWidget(Picture1, 0, Qt::AlignTop);
    question->addWidget(Label1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    // The labels and buttons were made without a parent; adding their rows to the dialog's own
    // layout makes the dialog their owner.
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(question);
    layout->addLayout(buttons);

    connect(Command1, &QPushButton::clicked, this, &MsgBoxR::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &MsgBoxR::Command2_Click);
}

Answer MsgBoxR::ask(const MsgBoxRTexts &texts, Answer &answer, QWidget *parent)
{
    MsgBoxR dialog(texts, answer, parent);
    dialog.exec();
    return answer;
}

void MsgBoxR::Command1_Click()
{
    answer_ = Answer::Yes;
    accept();
}

void MsgBoxR::Command2_Click()
{
    answer_ = Answer::No;
    // Calls the base class directly, as the answer is already stored.
    QDialog::reject();
}

void MsgBoxR::reject()
{
    answer_ = Answer::No; // the close box and Esc
    QDialog::reject();
}

} // namespace shared
