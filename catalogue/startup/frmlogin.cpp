#include "frmlogin.h"

#include "catalogue/schema/photorecord.h"
#include "catalogue/store/globals.h"
#include "platform/db/database.h"
#include "platform/db/dbengine.h"
#include "platform/db/dberror.h"
#include "platform/ui/mousepointer.h"
#include "shared/messages.h"
#include "shared/programdirectory.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace catalogue {

frmLogin::frmLogin(QWidget *parent)
    : QDialog(parent), lblLabels(new QLabel(QStringLiteral("&Password:"))),
      txtPassword(new QLineEdit), cmdOK(new QPushButton(QStringLiteral("OK"))),
      cmdCancel(new QPushButton(QStringLiteral("Cancel")))
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Skyfolio-Login"));
    lblLabels->setObjectName(QStringLiteral("lblLabels"));
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // "*"
    txtPassword->setMinimumWidth(220);
    lblLabels->setBuddy(txtPassword);
    cmdOK->setDefault(true);

    auto *buttons = new QDialogButtonBox;
    buttons->addButton(cmdOK, QDialogButtonBox::AcceptRole);
    buttons->addButton(cmdCancel, QDialogButtonBox::RejectRole);
    auto *form = new QFormLayout;
    form->addRow(lblLabels, txtPassword);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    connect(cmdOK, &QPushButton::clicked, this, &frmLogin::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

frmLogin::frmLogin(std::function<bool(const QString &)> passwordCheck, QWidget *parent)
    : frmLogin(parent)
{
    passwordCheck_ = std::move(passwordCheck);
}

QString frmLogin::typedPassword() const
{
    return txtPassword->text();
}

namespace {

// A catalogue protected with older key settings is rewritten with the current ones under the
// same password, beside itself and swapped in whole. Should that fail, it stays as it was and
// the next login tries again.
void strengthenKey(const QString &path, const QString &password)
{
    try {
        db::DbEngine::instance().changePassword(path, password, password);
    } catch (const db::DbError &error) {
        globals().StartupNotice =
            QStringLiteral("The catalogue's password protection could not be strengthened: %1")
                .arg(error.description());
    }
}

} // namespace

void openLoginDatabase(const QString &password)
{
    Globals &g = globals();
    g.DatabasePath = shared::ProgramDirectory::dataFilePath(CatalogueFileName);
    g.ConnectString = QStringLiteral(";pwd=") + password;
    db::OpenOptions options;
    options.exclusive = true;
    options.connect = g.ConnectString;
    db::DbEngine &engine = db::DbEngine::instance();
    g.LoginDatabase = engine.openDatabase(g.DatabasePath, options);
    if (engine.hasWeakKey(g.DatabasePath) && !g.LoginDatabase->isReadOnly()) {
        g.LoginDatabase.reset(); // the file is replaced
        strengthenKey(g.DatabasePath, password);
        g.LoginDatabase = engine.openDatabase(g.DatabasePath, options);
    }
}

// False for a wrong password; other failures are thrown.
bool frmLogin::passwordAccepted()
{
    if (passwordCheck_)
        return passwordCheck_(txtPassword->text());
    try {
        openLoginDatabase(txtPassword->text());
    } catch (const db::DbError &error) {
        if (error.number() == db::InvalidPassword)
            return false;
        throw;
    }
    return true;
}

void frmLogin::cmdOK_Click()
{
    ui::Hourglass hourglass;
    try {
        if (passwordAccepted()) {
            accept();
            return;
        }
    } catch (const db::DbError &error) {
        hourglass.restore();
        shared::showMessage(this, shared::errorText(error.number(), error.description()));
        done(EndProgram);
        return;
    }
    hourglass.restore();
    shared::showMessage(this, QStringLiteral("Invalid Password, try again!"),
                        QStringLiteral("Login"), ui::MessageIcon::Critical);
    txtPassword->setFocus();
    txtPassword->selectAll();
}

} // namespace catalogue
