#pragma once

#include "answer.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace shared {

struct MsgBoxRTexts
{
    QString caption;
    QString question;
};

// The main program's question before it deletes an entry.
inline const MsgBoxRTexts DeleteEntryTexts{
    QStringLiteral("Skyfolio-Deleting Selected Record"),
    QStringLiteral("Are you sure you want to delete the selected record ?")};

// Recovery's question before it replaces the catalogue.
inline const MsgBoxRTexts RestoreDatabaseTexts{
    QStringLiteral("Restoring DataBase"),
    QStringLiteral("Are you sure you want to restore OR replace the DataBase  ?")};

// A modal Yes/No question whose answer goes into the program's answer value rather than
// back to the caller. Closing it any other way counts as "No", so nothing
// destructive goes ahead unconfirmed.
class MsgBoxR : public QDialog
{
    Q_OBJECT

public:
    MsgBoxR(const MsgBoxRTexts &texts, Answer &answer, QWidget *parent = nullptr);

    // Shows the question and returns the answer value's new content.
    static Answer ask(const MsgBoxRTexts &texts, Answer &answer, QWidget *parent = nullptr);

protected:
    void reject() override;

private:
    void Command1_Click();
    void Command2_Click();

    Answer &answer_;
    QLabel *Picture1;
    QLabel *Label1;
    QPushButton *Command1;
    QPushButton *Command2;
};

} // namespace shared
