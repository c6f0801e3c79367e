#include "helpwindow.h"

#include "findbar.h"
#include "platform/ui/screenfit.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QStatusBar>
#include <QStyle>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolBar>
#include <QVBoxLayout>

namespace ui {

namespace {

// Suffixes shown inside the viewer; anything else goes to the desktop's own program.
bool isShownInside(const QString &suffix)
{
    static const QStringList shown{QStringLiteral("html"),  QStringLiteral("htm"),
                                   QStringLiteral("xhtml"), QStringLiteral("hlp"),
                                   QStringLiteral("md"),    QStringLiteral("markdown")};
    // Case does not matter, so "HTM" counts. A file without a suffix is not in the list, so a link
    // to it goes to the desktop.
    return shown.contains(suffix, Qt::CaseInsensitive);
}

QTextDocument::ResourceType resourceTypeFor(const QString &path)
{
    // suffix() takes what follows the last dot: guide.v2.MD gives "MD" and is read as Markdown.
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.compare(QLatin1String("md"), Qt::CaseInsensitive) == 0 ||
        suffix.compare(QLatin1String("markdown"), Qt::CaseInsensitive) == 0)
        return QTextDocument::MarkdownResource;
    // Help files often carry their own suffix; they are HTML all the same.
    return QTextDocument::HtmlResource;
}

// Why a local file cannot be shown, or an empty string when it can.
QString readProblem(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return HelpWindow::tr("The file does not exist.");
    // A folder passes exists(), so it is told apart here to give a clearer reason than a failed
    // open would.
    if (info.isDir())
        return HelpWindow::tr("This is a folder, not a document.");
    // Opening the file tests access for real; it closes again when the object goes out of scope.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    // An empty file opens without error but would show as a blank page.
    if (file.size() == 0)
        return HelpWindow::tr("The document is empty.");
    return {};
}

} // namespace

HelpWindow::HelpWindow(QWidget *parent) : QMainWindow(parent), m_browser(new QTextBrowser(this))
{
    // Links are handled here so that broken local links report themselves and
    // non-document targets go to the desktop instead of being shown as text.
    m_browser->setOpenLinks(false);
    m_browser->setFrameShape(QFrame::NoFrame);
    m_browser->document()->setDocumentMargin(16);
    auto *page = new QWidget(this);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_browser, 1);
    m_findBar = new FindBar(m_browser, page);
    column->addWidget(m_findBar);
    setCentralWidget(page);

    auto *toolBar = addToolBar(tr("Navigation"));
    toolBar->setMovable(false);
    toolBar->setFloatable(false);
    toolBar->toggleViewAction()->setEnabled(false);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    m_back = toolBar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), tr("&Back"));
    m_back->setShortcuts({QKeySequence(QKeySequence::Back), QKeySequence(Qt::Key_Backspace)});
    m_back->setToolTip(
        tr("Back (%1)").arg(QKeySequence(QKeySequence::Back).toString(QKeySequence::NativeText)));
    m_back->setEnabled(false);
    m_forward = toolBar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), tr("&Forward"));
    m_forward->setShortcut(QKeySequence::Forward);
    m_forward->setToolTip(
        tr("Forward (%1)")
            .arg(QKeySequence(QKeySequence::Forward).toString(QKeySequence::NativeText)));
    m_forward->setEnabled(false);
    m_home = toolBar->addAction(style()->standardIcon(QStyle::SP_ArrowUp), tr("&Start"));
    m_home->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Home));
    m_home->setToolTip(tr("Back to the start of the document (%1)")
                           .arg(m_home->shortcut().toString(QKeySequence::NativeText)));
    m_home->setEnabled(false);

    auto *zoomIn = new QAction(tr("Zoom In"), this);
    zoomIn->setShortcuts(QKeySequence::ZoomIn);
    connect(zoomIn, &QAction::triggered, m_browser, [this] { m_browser->zoomIn(1); });
    auto *zoomOut = new QAction(tr("Zoom Out"), this);
    zoomOut->setShortcuts(QKeySequence::ZoomOut);
    connect(zoomOut, &QAction::triggered, m_browser, [this] { m_browser->zoomOut(1); });
    auto *close = new QAction(tr("Close"), this);
    close->setShortcuts({QKeySequence(QKeySequence::Close), QKeySequence(Qt::Key_Escape)});
    connect(close, &QAction::triggered, this, &QWidget::close);
    auto *find = new QAction(tr("Find"), this);
    find->setShortcut(QKeySequence::Find);
    connect(find, &QAction::triggered, m_findBar, &FindBar::open);
    addActions({zoomIn, zoomOut, close, find});

    connect(m_back, &QAction::triggered, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QAction::triggered, m_browser, &QTextBrowser::forward);
    connect(m_home, &QAction::triggered, m_browser, &QTextBrowser::home);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::sourceChanged, this, &HelpWindow::updateTitle);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpWindow::followLink);
    connect(m_browser, &QTextBrowser::highlighted, this, [this](const QUrl &link) {
        statusBar()->showMessage(link.isEmpty() ? QString() : link.toDisplayString());
    });

    // Made now so that the page does not shift when the first message shows.
    statusBar();

    resize(firstSizeOnScreen(this, QSize(900, 720)));
    setWindowTitle(tr("Help"));
}

bool HelpWindow::openDocument(const QString &path)
{
    const QString problem = readProblem(path);
    if (!problem.isEmpty()) {
        showProblem(tr("Cannot open the help document"),
                    QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()) +
                        QLatin1Char('\n') + problem);
        return false;
    }
    // A reason left by an earlier failure must not outlast a successful load.
    m_error.clear();
    // Relative links are resolved against the source URL, so it has to hold the full path.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    m_browser->setSource(QUrl::fromLocalFile(absolute), resourceTypeFor(absolute));
    m_home->setEnabled(true);
    updateTitle();
    return true;
}

void HelpWindow::showProblem(const QString &heading, const QString &details)
{
    // Puts the message on one line for errorString(): details "/h/a.html\nThe document is empty."
    // become "/h/a.html: The document is empty." after the heading. The replacement works on a
    // copy because details is split again below.
    m_error = heading + QStringLiteral(": ") +
              QString(details).replace(QLatin1Char('\n'), QStringLiteral(": "));
    // Paths and system messages may hold characters such as < or &, which would be read as markup
    // unless escaped.
    QString html = QStringLiteral("<h2>") + heading.toHtmlEscaped() + QStringLiteral("</h2>");
    for (const QString &line : details.split(QLatin1Char('\n')))
        html += QStringLiteral("<p>") + line.toHtmlEscaped() + QStringLiteral("</p>");
    m_browser->setHtml(html);
    // The generated page has no title element, so the heading is set as the window title directly.
    setWindowTitle(heading);
}

void HelpWindow::followLink(const QUrl &link)
{
    const QUrl target = m_browser->source().resolved(link);
    if (!target.isLocalFile() && target.scheme() != QLatin1String("qrc")) {
        if (!QDesktopServices::openUrl(target))
            statusBar()->showMessage(tr("Cannot open %1").arg(target.toDisplayString()), 5000);
        return;
    }
    // Resources compiled into the program have no local path, so they skip the file checks below.
    if (target.scheme() == QLatin1String("qrc")) {
        m_browser->setSource(target);
        return;
    }
    // The path leaves out the fragment, so b.html#x is checked as the file b.html.
    const QString path = target.toLocalFile();
    // An anchor in the page shown needs no file check.
    if (target.adjusted(QUrl::RemoveFragment) ==
        m_browser->source().adjusted(QUrl::RemoveFragment)) {
        m_browser->setSource(target);
        return;
    }
    // Reported in the status bar alone, so the reader keeps the current page and its history.
    const QString problem = readProblem(path);
    if (!problem.isEmpty()) {
        statusBar()->showMessage(
            tr("Cannot open %1: %2").arg(QDir::toNativeSeparators(path), problem), 8000);
        return;
    }
    if (isShownInside(QFileInfo(path).suffix()))
        m_browser->setSource(target, resourceTypeFor(path));
    else if (!QDesktopServices::openUrl(target))
        statusBar()->showMessage(tr("Cannot open %1").arg(QDir::toNativeSeparators(path)), 5000);
}

void HelpWindow::updateTitle()
{
    // Line breaks and runs of spaces in a title collapse to single spaces. Without a title,
    // /h/guide.html shows as "guide.html", and without a file name the window is called "Help".
    QString title = m_browser->documentTitle().simplified();
    if (title.isEmpty())
        title = QFileInfo(m_browser->source().path()).fileName();
    setWindowTitle(title.isEmpty() ? tr("Help") : title);
}

} // namespace ui
