#include "jetimportstartup.h"

#include "catalogue/schema/jetimport.h"
#include "catalogue/schema/photorecord.h"
#include "catalogue/store/picturepathmap.h"
#include "frmlogin.h"
#include "platform/db/database.h"
#include "platform/db/dbengine.h"
#include "platform/db/dberror.h"
#include "platform/jet/jetpassword.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/mousepointer.h"
#include "platform/ui/terminationsignals.h"
#include "shared/messages.h"
#include "shared/programdirectory.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtConcurrent>
#include <atomic>
#include <exception>
#include <optional>

namespace catalogue {
namespace {

constexpr qsizetype DamageLinesShown = 12; // the rest is in the report file
constexpr int TerminationPollMilliseconds = 50;

bool askYesNo(const QString &text)
{
    return shared::showMessage(nullptr, text, shared::ProgramTitle, ui::MessageIcon::Question,
                               ui::MessageButtons::YesNo) == ui::MessageAnswer::Yes;
}

bool askToImport()
{
    return askYesNo(QStringLiteral(
        "Skyfolio.mdb is a catalogue of the old program (an Access/Jet database).\n\n"
        "Import it into a new catalogue? The old file stays unchanged and is kept as "
        "Skyfolio.jet.mdb."));
}

void showFailure(const QString &fileName, const QString &reason)
{
    shared::showMessage(
        nullptr,
        QStringLiteral("%1 could not be imported; it is unchanged.\n\n").arg(fileName) + reason,
        shared::ProgramTitle, ui::MessageIcon::Critical);
}

// The login window checks the typed text against the one in the Jet file's header. No value
// when the user cancels.
std::optional<QString> askJetPassword(const QString &stored)
{
    if (stored.isEmpty())
        return QString();
    frmLogin login([stored](const QString &typed) { return typed == stored; });
    if (login.exec() != frmLogin::LoggedIn)
        return std::nullopt;
    return login.typedPassword();
}

// Runs work on a worker thread while the event loop goes on, its progress on bar when given;
// what it throws is thrown again here. When the loop ends early, the program is ending:
// cancel, when given, tells the work to stop.
template <typename Result>
Result offThread(const std::function<Result(const ImportProgress &)> &work,
                 QProgressBar *bar = nullptr, std::atomic<bool> *cancel = nullptr)
{
    struct Outcome
    {
        Result result{};
        std::exception_ptr error;
    };
    QFutureWatcher<Outcome> watcher;
    QEventLoop loop;
    if (bar)
        QObject::connect(&watcher, &QFutureWatcherBase::progressValueChanged, bar,
                         &QProgressBar::setValue);
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(QtConcurrent::run([work](QPromise<Outcome> &promise) {
        promise.setProgressRange(0, 100);
        Outcome outcome;
        try {
            outcome.result = work([&](int percent) { promise.setProgressValue(percent); });
        } catch (...) {
            outcome.error = std::current_exception();
        }
        promise.addResult(std::move(outcome));
    }));
    if (!watcher.isFinished())
        loop.exec();
    if (cancel && !watcher.isFinished())
        *cancel = true;
    const Outcome outcome = watcher.result();
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    return outcome.result;
}

// Under the progress bar, or at the end of the window's layout.
void addCancelButton(QWidget &window, QProgressBar *bar, std::atomic<bool> &cancel)
{
    auto *button = new QPushButton(QStringLiteral("Cancel"), &window);
    button->setObjectName(QStringLiteral("cmdCancelImport"));
    QObject::connect(button, &QPushButton::clicked, button, [&cancel, button] {
        cancel = true;
        button->setEnabled(false);
    });
    if (window.layout()) {
        window.layout()->addWidget(button);
    } else {
        const QRect below = bar ? bar->geometry() : QRect(0, 0, window.width(), 0);
        button->move(below.right() - button->sizeHint().width(), below.bottom() + 8);
        window.resize(std::max(window.width(), button->geometry().right() + 8),
                      std::max(window.height(), button->geometry().bottom() + 8));
    }
    button->show();
}

JetImportReport importInBackground(const QString &jetPath, const QString &newPath,
                                   const QString &password,
                                   const ImportProgressWindow &progressWindow)
{
    std::atomic<bool> cancel = false;
    const std::unique_ptr<QWidget> window = progressWindow ? progressWindow() : nullptr;
    QProgressBar *bar = window ? window->findChild<QProgressBar *>() : nullptr;
    if (bar) {
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->show();
    }
    if (window) {
        addCancelButton(*window, bar, cancel);
        window->show();
    }
    // A session ending (SIGTERM, SIGHUP) cancels like the button.
    QTimer termination;
    QObject::connect(&termination, &QTimer::timeout, [&cancel] {
        if (ui::terminationRequested())
            cancel = true;
    });
    termination.start(TerminationPollMilliseconds);
    jet::JetReaderSetup reader = jetReaderSetup();
    reader.cancelled = [&cancel] { return cancel.load(); };
    return offThread<JetImportReport>(
        [=](const ImportProgress &progress) {
            return writeCatalogueFromJet(jetPath, newPath, password, progress, reader);
        },
        bar, &cancel);
}

bool askToKeepDamaged(const QString &fileName, const JetImportReport &report)
{
    const QStringList lines = damageLines(report);
    QString list = lines.mid(0, DamageLinesShown).join(QLatin1Char('\n'));
    if (lines.size() > DamageLinesShown)
        list += QStringLiteral("\n... and %1 more.").arg(lines.size() - DamageLinesShown);
    return askYesNo(
        QStringLiteral("%1 is damaged: these values cannot be read whole.\n\n%2\n\nImport it "
                       "all the same? The damaged values are imported as far as they can be "
                       "read and listed in a report file beside the catalogue. No cancels the "
                       "import. The old file stays unchanged either way.")
            .arg(fileName, list));
}

// Removes the new catalogue on every way out; once it has its place, nothing is left there.
struct NewCatalogue
{
    explicit NewCatalogue(const QString &beside) : path(unusedCatalogueNameBeside(beside)) {}
    ~NewCatalogue() { removeImportedCatalogue(path); }
    NewCatalogue(const NewCatalogue &) = delete;
    NewCatalogue &operator=(const NewCatalogue &) = delete;
    const QString path;
};

// Each mapping step opens the catalogue on the worker thread that uses it.
template <typename Result> Result withCatalogue(const std::function<Result(db::Database &)> &step)
{
    ui::Hourglass hourglass;
    return offThread<Result>([step](const ImportProgress &) {
        const auto database = db::DbEngine::instance().openDatabase(
            shared::ProgramDirectory::dataFilePath(CatalogueFileName));
        Result result = step(*database);
        database->close();
        return result;
    });
}

void mapPrefix(const PathPrefix &prefix)
{
    const QString folder = ui::FileDialogs::chooseFolder(
        nullptr, QStringLiteral("Folder for the pictures under %1 (%2 entries)")
                     .arg(prefix.prefix)
                     .arg(prefix.entries));
    if (folder.isEmpty())
        return;
    const auto preview = withCatalogue<MappingPreview>([&](db::Database &database) {
        return previewPathMapping(database, prefix.prefix, folder);
    });
    if (askYesNo(QStringLiteral(
                     "%1 of the %2 pictures under %3 exist in %4.\n\nStore the new paths? The old "
                     "ones are kept: make-catalogue --unmap-pictures brings them back.")
                     .arg(preview.existing)
                     .arg(preview.entries)
                     .arg(prefix.prefix, QDir::toNativeSeparators(folder))))
        withCatalogue<MappingPreview>([&](db::Database &database) {
            return applyPathMapping(database, prefix.prefix, folder);
        });
}

// For each Windows folder the pictures are under: a folder of this computer, a preview of
// how many pictures exist there, and only then the new paths. The catalogue is imported by
// now, so a failure here is reported and the start goes on.
void offerPathMappings(qint64 windowsPaths)
{
    if (windowsPaths == 0 ||
        !askYesNo(QStringLiteral(
                      "%1 imported entries link their pictures by Windows paths such as "
                      "C:\\Slides\\PH-BFA.jpg.\n\nChoose the folders of this computer that hold "
                      "those pictures now?")
                      .arg(windowsPaths)))
        return;
    try {
        for (const PathPrefix &prefix : withCatalogue<QList<PathPrefix>>(windowsPathPrefixes)) {
            // A session ending closes the open folder dialog; the next must not take its place.
            if (ui::terminationRequested())
                break;
            mapPrefix(prefix);
        }
    } catch (const db::DbError &error) {
        shared::showMessage(nullptr,
                            QStringLiteral("The picture paths could not all be mapped.\n\n") +
                                shared::errorText(error.number(), error.description()));
    }
}

QString reportText(const QString &fileName, const JetImportReport &report, const QString &oldFile,
                   const QString &damageReport)
{
    QString text = QStringLiteral("%1 has been imported: %2 entries read, %3 written.\n%4")
                       .arg(fileName)
                       .arg(report.rowsRead)
                       .arg(report.rowsWritten)
                       .arg(oldFile);
    if (!report.addedColumns.isEmpty())
        text += QStringLiteral("\nColumns added: ") +
                report.addedColumns.join(QStringLiteral(", ")) + QLatin1Char('.');
    if (!damageReport.isEmpty())
        text += QStringLiteral("\nThe values that could not be read whole are listed in %1.")
                    .arg(QFileInfo(damageReport).fileName());
    return text;
}

// Imports the Jet file at jetPath into a new catalogue beside cataloguePath, which putInPlace
// then moves to cataloguePath, saying what became of the old file.
bool importJet(const QString &jetPath, const QString &cataloguePath,
               const ImportProgressWindow &progressWindow,
               const std::function<QString(const QString &newPath)> &putInPlace)
{
    const QString fileName = QFileInfo(jetPath).fileName();
    try {
        const std::optional<QString> password = askJetPassword(jet::jet4Password(jetPath));
        if (!password)
            return false;
        const NewCatalogue newCatalogue(cataloguePath);
        const JetImportReport report =
            importInBackground(jetPath, newCatalogue.path, *password, progressWindow);
        if (report.isDamaged() && !askToKeepDamaged(fileName, report))
            throw JetImportCancelled();
        const QString damageReport =
            report.isDamaged() ? writeDamageReport(cataloguePath, jetPath, report) : QString();
        QString oldFile;
        try {
            oldFile = putInPlace(newCatalogue.path);
        } catch (...) {
            if (!damageReport.isEmpty())
                QFile::remove(damageReport);
            throw;
        }
        shared::showMessage(nullptr, reportText(fileName, report, oldFile, damageReport),
                            shared::ProgramTitle, ui::MessageIcon::Information);
        if (!password->isEmpty())
            openLoginDatabase(*password); // the new catalogue keeps the password; no second login
        offerPathMappings(report.windowsPaths);
    } catch (const JetImportError &error) {
        showFailure(fileName, error.message());
        return false;
    } catch (const db::DbError &error) {
        shared::showMessage(nullptr, shared::errorText(error.number(), error.description()));
        return false;
    }
    return true;
}

} // namespace

bool importJetAtStartup(const ImportProgressWindow &progressWindow)
{
    const QString jetPath = shared::ProgramDirectory::dataFilePath(CatalogueFileName);
    if (!askToImport())
        return false;
    return importJet(jetPath, jetPath, progressWindow, [&](const QString &newPath) {
        const QString keptAs = replaceJetWithImported(jetPath, newPath);
        return QStringLiteral("The old file is kept as %1.").arg(QFileInfo(keptAs).fileName());
    });
}

bool importJetInto(const QString &jetPath, const QString &cataloguePath,
                   const ImportProgressWindow &progressWindow)
{
    return importJet(jetPath, cataloguePath, progressWindow, [&](const QString &newPath) {
        if (!QFile::rename(newPath, cataloguePath)) {
            QFile::remove(newPath);
            throw JetImportError(QStringLiteral("The new catalogue could not be named %1.")
                                     .arg(QDir::toNativeSeparators(cataloguePath)));
        }
        return QStringLiteral("The old file is left as it was.");
    });
}

} // namespace catalogue
