#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace recovery {

// Makes a new directory inside the one the copy window shows.
class Form5 : public QDialog
{
    Q_OBJECT

public:
    Form5(QString directory, QWidget *parent = nullptr);

private:
    void Command1_Click();
    void Command2_Click();

    QString directory_;
    QLineEdit *Maketxt;
    QPushButton *Command1;
    QPushButton *Command2;
};

} // namespace recovery
