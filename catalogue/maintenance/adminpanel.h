#pragma once

#include <QGroupBox>
#include <QPointer>

class QPushButton;

namespace catalogue {

class CatalogueSession;
class CatalogueView;
class CheckJPGform;
class DeleteForm;
class Verifyform;

// The admin tools frame (Adminframe) and the button that shows or hides it. Each tool window
// opens once, beside the main window; a second press brings it forward.
class AdminPanel : public QGroupBox
{
    Q_OBJECT

public:
    // owner: the main window, which owns the tool windows.
    AdminPanel(CatalogueView &view, CatalogueSession &session, QWidget *owner,
               QWidget *parent = nullptr);

    // Lies among the detail panel's buttons rather than in the frame.
    QPushButton *toggleButton() const { return Command13; }

    QPushButton *Command13;
    QPushButton *Command10;
    QPushButton *Command12;
    QPushButton *Command11;
    // The thumbnail grid switch; what it does is the main window's.
    QPushButton *CMDTabel;

    void Command13_Click();
    void Command10_Click();
    void Command12_Click();
    void Command11_Click();

    // The tool windows go with the main window.
    void closeWindows();

    Verifyform *verifyForm() const;
    CheckJPGform *checkForm() const;
    DeleteForm *deleteForm() const;

private:
    CatalogueView &view_;
    CatalogueSession &session_;
    QWidget *owner_;
    QPointer<Verifyform> verify_;
    QPointer<CheckJPGform> check_;
    QPointer<DeleteForm> delete_;
    bool shown_ = false;
};

} // namespace catalogue
