#include "adminpanel.h"

#include "catalogue/store/cataloguesession.h"
#include "checkjpgform.h"
#include "deleteform.h"
#include "platform/ui/namedwidgets.h"
#include "shared/errorboundary.h"
#include "verifyform.h"

#include <QGridLayout>
#include <QPushButton>

namespace catalogue {
namespace {

// With the tools shown, the detail view holds 27 buttons: more than there are letters, so the
// switch (while it hides them) and the buttons without an Alt key have none left.
const QString UseAdminTool = QStringLiteral("Use Admin &Tool");
const QString NotUseAdminTool = QStringLiteral("Not Use Admin Tool");

// Calls make only when the pointer is null, which means never opened or destroyed since. A window
// that is merely hidden or covered is shown again with its contents, then raised and given the
// focus.
template <typename Window, typename Make> Window *bringUp(QPointer<Window> &window, Make make)
{
    if (!window)
        window = make();
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

} // namespace

using ui::button;

AdminPanel::AdminPanel(CatalogueView &view, CatalogueSession &session, QWidget *owner,
                       QWidget *parent)
    : QGroupBox(QStringLiteral("Admin Tools"), parent), view_(view), session_(session),
      owner_(owner)
{
    setObjectName(QStringLiteral("Adminframe"));
    Command13 = button(QStringLiteral("Command13"), QStringLiteral("Use Admin &Tools"));
    CMDTabel = button(QStringLiteral("CMDTabel"), QStringLiteral("N&ot use Thumbgrid"));
    Command12 = button(QStringLiteral("Command12"), QStringLiteral("Verify Picture Directory"));
    Command11 = button(QStringLiteral("Command11"), QStringLiteral("Cleanup DataBase"));
    // Red enough to warn, dark enough that white text reads well (at least 4.5:1) in every
    // state; drawn entirely by the sheet so no style lightens the red under the text.
    Command11->setStyleSheet(QStringLiteral(
        "QPushButton { background-color: #b71c1c; color: white; border: 1px solid #5c0e0e;"
        " border-radius: 3px; padding: 5px 10px; }"
        "QPushButton:hover { background-color: #a01818; }"
        "QPushButton:pressed { background-color: #7f1313; }"
        "QPushButton:focus { border: 2px solid #1a1a1a; }"
        "QPushButton:disabled { background-color: #f2dede; color: #6b1111; }"));
    Command10 = button(QStringLiteral("Command10"), QStringLiteral("&Verify Broken JPG Links"));
    auto *admin = new QGridLayout(this);
    admin->addWidget(Command10, 0, 0);
    admin->addWidget(Command12, 0, 1);
    admin->addWidget(Command11, 1, 0);
    admin->addWidget(CMDTabel, 1, 1);
    hide();

    using shared::connectGuarded;
    connectGuarded(Command13, &QPushButton::clicked, this, &AdminPanel::Command13_Click);
    connectGuarded(Command10, &QPushButton::clicked, this, &AdminPanel::Command10_Click);
    connectGuarded(Command12, &QPushButton::clicked, this, &AdminPanel::Command12_Click);
    connectGuarded(Command11, &QPushButton::clicked, this, &AdminPanel::Command11_Click);
}

void AdminPanel::Command13_Click()
{
    // The wish is kept in a flag because isVisible() is also false while a parent is hidden, which
    // would make a toggle based on it go the wrong way.
    shown_ = !shown_;
    setVisible(shown_);
    Command13->setText(shown_ ? NotUseAdminTool : UseAdminTool);
}

void AdminPanel::Command10_Click()
{
    bringUp(verify_, [this] { return new Verifyform(view_, session_, owner_); });
}

void AdminPanel::Command12_Click()
{
    bringUp(check_, [this] { return new CheckJPGform(session_, owner_); });
}

void AdminPanel::Command11_Click()
{
    bringUp(delete_, [this] { return new DeleteForm(view_, session_, owner_); });
}

// Null until the tool is first opened and again once its window is destroyed; the same holds for
// the two getters below.
Verifyform *AdminPanel::verifyForm() const
{
    return verify_;
}

CheckJPGform *AdminPanel::checkForm() const
{
    return check_;
}

DeleteForm *AdminPanel::deleteForm() const
{
    return delete_;
}

// Closes rather than deletes, so each window's own close handling runs; CheckJPGform stops its
// worker there.
void AdminPanel::closeWindows()
{
    for (QWidget *window : std::initializer_list<QWidget *>{verify_, check_, delete_}) {
        if (window)
            window->close();
    }
}

} // namespace catalogue
