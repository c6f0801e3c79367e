#pragma once

#include <QMainWindow>
#include <QString>
#include <QUrl>

class QAction;
class QTextBrowser;

namespace ui {

class FindBar;

// A window showing one HTML document, with history and links inside it.
class HelpWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit HelpWindow(QWidget *parent = nullptr);

    // Shows the document at path. When it cannot be read, the window says why instead and this
    // returns false; errorString() then holds the reason.
    bool openDocument(const QString &path);
    void showProblem(const QString &heading, const QString &details);
    QString errorString() const { return m_error; }
    FindBar *findBar() const { return m_findBar; }

private:
    void followLink(const QUrl &link);
    void updateTitle();

    QTextBrowser *m_browser = nullptr;
    FindBar *m_findBar = nullptr;
    QAction *m_back = nullptr;
    QAction *m_forward = nullptr;
    QAction *m_home = nullptr;
    QString m_error;
};

} // namespace ui
