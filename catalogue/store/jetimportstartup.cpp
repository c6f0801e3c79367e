#include "jetimportstartup.h"

#include "frmlogin.h"
#include "jetimport.h"
#include "photorecord.h"

#include "platform/db/dberror.h"
#include "platform/db/jetpassword.h"
#include "shared/messages.h"
#include "shared/programdirectory.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QProgressBar>
#include <QtConcurrent>

#include <optional>

namespace catalogue {
namespace {

struct Outcome
{
    JetImportReport report;
    QString error; // empty when the import succeeded
};

bool askToImport()
{
    return shared::showMessage(nullptr,
                               QStringLiteral("Skyfolio.mdb is a catalogue of the old program (an Access/Jet database).\n\n"
                                              "Import it into a new catalogue? The old file stays unchanged "
                                              "and is kept as Skyfolio.jet.mdb."),
                               shared::ProgramTitle, ui::MessageIcon::Question, ui::MessageButtons::YesNo)
        == ui::MessageAnswer::Yes;
}

void showFailure(const QString &reason)
{
    shared::showMessage(nullptr, QStringLiteral("Skyfolio.mdb could not be imported; it is unchanged.\n\n") + reason,
                        shared::ProgramTitle, ui::MessageIcon::Critical);
}

// The login window checks the typed text against the one in the Jet file's header. No value
// when the user cancels.
std::optional<QString> askJetPassword(const QString &stored)
{
    // No password in the file means no login window. The empty text returned is a value, unlike
    // nullopt, which stands for a cancel.
    if (stored.isEmpty())
        return QString();
    // The comparison is exact, letter case included, and opens no catalogue.
    frmLogin login([stored](const QString &typed) { return typed == stored; });
    if (login.exec() != frmLogin::LoggedIn)
        return std::nullopt;
    return login.typedPassword();
}

Outcome importInBackground(const QString &jetPath, const QString &newPath, const QString &password,
                           const ImportProgressWindow &progressWindow)
{
    const std::unique_ptr<QWidget> window = progressWindow ? progressWindow() : nullptr;
    QProgressBar *bar = window ? window->findChild<QProgressBar *>() : nullptr;
    QFutureWatcher<Outcome> watcher;
    QEventLoop loop;
    if (bar) {
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->show();
        QObject::connect(&watcher, &QFutureWatcherBase::progressValueChanged, bar, &QProgressBar::setValue);
    }
    if (window)
        window->show();
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(QtConcurrent::run([=](QPromise<Outcome> &promise) {
        promise.setProgressRange(0, 100);
        Outcome outcome;
        try {
            outcome.report = writeCatalogueFromJet(jetPath, newPath, password,
                                                   [&](int percent) { promise.setProgressValue(percent); });
        } catch (const std::exception &error) {
            outcome.error = QString::fromUtf8(error.what());
        }
        promise.addResult(outcome);
    }));
    if (!watcher.isFinished())
        loop.exec();
    return watcher.result();
}

QString reportText(const JetImportReport &report, const QString &keptAs)
{
    QString text = QStringLiteral("Skyfolio.mdb has been imported: %1 entries read, %2 written.\n"
                                  "The old file is kept as %3.")
                       .arg(report.rowsRead).arg(report.rowsWritten).arg(QFileInfo(keptAs).fileName());
    if (!report.addedColumns.isEmpty())
        text += QStringLiteral("\nColumns added: ") + report.addedColumns.join(QStringLiteral(", ")) + QLatin1Char('.');
    return text;
}

} // namespace

bool importJetAtStartup(const ImportProgressWindow &progressWindow)
{
    const QString jetPath = shared::ProgramDirectory::filePath(CatalogueFileName);
    if (!askToImport())
        return false;
    try {
        const std::optional<QString> password = askJetPassword(db::jet4Password(jetPath));
        if (!password)
            return false;
        const QString newPath = unusedCatalogueNameBeside(jetPath);
        const Outcome outcome = importInBackground(jetPath, newPath, *password, progressWindow);
        if (!outcome.error.isEmpty()) {
            showFailure(outcome.error);
            return false;
        }
        const QString keptAs = replaceJetWithImported(jetPath, newPath);
        shared::showMessage(nullptr, reportText(outcome.report, keptAs), shared::ProgramTitle,
                            ui::MessageIcon::Information);
        if (!password->isEmpty())
            openLoginDatabase(*password); // the new catalogue keeps the password; no second login
    } catch (const JetImportError &error) {
        showFailure(error.message());
        return false;
    } catch (const db::DbError &error) {
        shared::showMessage(nullptr, shared::errorText(error.number(), error.description()));
        return false;
    }
    return true;
}

} // namespace catalogue
