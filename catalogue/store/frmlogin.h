#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace catalogue {

// Asks for the catalogue's password and opens the login connection with it.
class frmLogin : public QDialog
{
    Q_OBJECT

public:
    enum Outcome { Cancelled = QDialog::Rejected, LoggedIn = QDialog::Accepted, EndProgram = 2 };

    explicit frmLogin(QWidget *parent = nullptr);

private slots:
    void cmdOK_Click();

private:
    QLabel *lblLabels;
    QLineEdit *txtPassword;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
};

} // namespace catalogue
