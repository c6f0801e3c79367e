#pragma once

#include <QDialog>
#include <functional>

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

    // Checks the typed password with passwordCheck instead of opening the catalogue: for a
    // file the store cannot open itself, such as an old Jet catalogue.
    explicit frmLogin(std::function<bool(const QString &)> passwordCheck,
                      QWidget *parent = nullptr);

    QString typedPassword() const;

private slots:
    void cmdOK_Click();

private:
    bool passwordAccepted();

    std::function<bool(const QString &)> passwordCheck_;
    QLabel *lblLabels;
    QLineEdit *txtPassword;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
};

// Opens the catalogue exclusively with password and keeps the connection as LoginDatabase.
void openLoginDatabase(const QString &password);

} // namespace catalogue
