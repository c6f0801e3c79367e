#include "modglobals.h"

#include "catalogue/schema/cataloguecheck.h"
#include "catalogue/schema/photorecord.h"
#include "catalogue/schema/schemaupgrade.h"
#include "catalogue/store/globals.h"
#include "firststartwindow.h"
#include "frmlogin.h"
#include "platform/db/database.h"
#include "platform/db/dbengine.h"
#include "platform/db/dberror.h"
#include "platform/db/fileinspection.h"
#include "platform/db/filekind.h"
#include "platform/db/lockfile.h"
#include "platform/ui/filedialog.h"
#include "shared/messages.h"
#include "shared/programdirectory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <exception>

namespace catalogue {
namespace {

// Thrown where the program ends during start-up; Main() turns it into its result.
struct ProgramEnds
{
};

// Recovery beside Skyfolio in a portable program folder, and as installed.
const QString RecoveryProgramFileName = QStringLiteral("Recovery");
const QString InstalledRecoveryFileName = QStringLiteral("skyfolio-recovery");

void showCritical(const QString &text)
{
    shared::showMessage(nullptr, text, shared::ProgramTitle, ui::MessageIcon::Critical);
}

std::shared_ptr<db::Database> openByPath()
{
    return db::DbEngine::instance().openDatabase(
        shared::ProgramDirectory::dataFilePath(CatalogueFileName));
}

// A file that is no catalogue, or that holds code to run, is never used: the engine would
// run that code on our reads and writes. Nor is one of a newer version, which stays as it is.
void refuseUnfitCatalogue(const CatalogueRefused &refused)
{
    showCritical(refused.description() +
                 QStringLiteral("\n\nSkyfolio does not use it; the recovery utility can "
                                "restore a backup."));
    throw ProgramEnds{};
}

// The old program's catalogue as the user chooses it; empty when none was, or the file chosen
// is none (said then).
QString chooseOldCatalogue(const QString &shownFolder)
{
    const QString path = ui::FileDialogs::openFile(
        nullptr, QStringLiteral("Catalogue of the old program (*.mdb)|*.mdb|All files|*|"));
    if (path.isEmpty() || db::sniffFileKind(path) == db::FileKind::AccessJet)
        return path;
    showCritical(QStringLiteral("%1 is not a catalogue of the old program.\n\nA catalogue of "
                                "this program goes into %2 as Skyfolio.mdb.")
                     .arg(QDir::toNativeSeparators(path), shownFolder));
    return {};
}

} // namespace

modGlobals::modGlobals(std::function<void()> showMainWindow, ImportProgressWindow importProgress,
                       CatalogueMaker makeEmptyCatalogue)
    : showMainWindow_(std::move(showMainWindow)), importProgress_(std::move(importProgress)),
      makeEmptyCatalogue_(std::move(makeEmptyCatalogue))
{
}

bool modGlobals::Main()
{
    const QString cataloguePath = shared::ProgramDirectory::dataFilePath(CatalogueFileName);
    if (!shared::fileExists(cataloguePath)) {
        if (!makeEmptyCatalogue_) {
            showCritical(
                QStringLiteral("Skyfolio.mdb not found, you may use the recovery utility"));
            return false;
        }
        if (!makeFirstCatalogue(cataloguePath))
            return false;
    }
    if (shared::fileExists(shared::ProgramDirectory::dataFilePath(LockFileName))) {
        // A lock file that a crashed run of this host left behind must not lock its owner out.
        if (!db::LockHandle::removeIfStale(cataloguePath)) {
            showCritical(QStringLiteral("Skyfolio already running"));
            return false;
        }
        globals().StartupNotice =
            QStringLiteral("A lock file left behind by an earlier run that ended "
                           "unexpectedly was removed.");
    }
    // A password change killed halfway leaves its copy of the catalogue beside it.
    db::DbEngine::removeRekeyLeftovers(cataloguePath);
    if (db::sniffFileKind(cataloguePath) == db::FileKind::AccessJet &&
        !importJetAtStartup(importProgress_))
        return false;
    try {
        ColumnUpgrade();
        try {
            openByPath()->close();
        } catch (const db::DbError &error) {
            if (error.number() == db::InvalidPassword) {
                showLogin();
                return mainWindowShown_;
            }
            if (error.number() == db::OpenedExclusively) {
                shared::showMessage(
                    nullptr, QStringLiteral("The Database is open, please close the Main Program"),
                    QStringLiteral("Warning Database is open"), ui::MessageIcon::Critical);
                return false;
            }
            endWithError(error.number(), error.description());
        }
        showMainWindow_();
        mainWindowShown_ = true;
    } catch (const ProgramEnds &) {
        return false;
    }
    return mainWindowShown_;
}

void modGlobals::ColumnUpgrade()
{
    globals().UpgradeStarted = true;
    try {
        const auto database = openByPath();
        requireCatalogue(db::inspectSchema(*database), CatalogueFileName);
        upgradeCatalogue(*database, CatalogueFileName);
        database->close();
    } catch (const CatalogueRefused &refused) {
        refuseUnfitCatalogue(refused);
    } catch (const db::DbError &error) {
        if (error.number() == db::InvalidPassword) {
            showLogin();
            ColumnUpgrade();
            return;
        }
        if (error.number() == db::FileInUse) {
            showCritical(QStringLiteral("Skyfolio already running"));
            throw ProgramEnds{};
        }
        endWithError(error.number(), error.description());
    }
}

void modGlobals::startRecovery()
{
    const QString recovery = shared::ProgramDirectory::programFilePath(
        shared::ProgramDirectory::layout() == shared::ProgramDirectory::Layout::Portable
            ? RecoveryProgramFileName
            : InstalledRecoveryFileName);
    if (!QProcess::startDetached(recovery, {}))
        showCritical(QStringLiteral("The recovery utility %1 could not be started.")
                         .arg(QDir::toNativeSeparators(recovery)));
}

// One window asks where the first catalogue comes from: Recovery, the old program's, or none;
// portable, the program's own folder has lost its catalogue.
bool modGlobals::makeFirstCatalogue(const QString &path)
{
    const QString folder = QFileInfo(path).path();
    const QString shown = QDir::toNativeSeparators(folder);
    const bool lost =
        shared::ProgramDirectory::layout() == shared::ProgramDirectory::Layout::Portable;
    QString jetPath;
    switch (FirstStartWindow(folder, lost).ask()) {
    case FirstStartWindow::Choice::Leave:
        return false;
    case FirstStartWindow::Choice::RestoreBackup:
        startRecovery();
        return false;
    case FirstStartWindow::Choice::BringInOld:
        jetPath = chooseOldCatalogue(shown);
        if (jetPath.isEmpty())
            return false;
        break;
    case FirstStartWindow::Choice::StartEmpty:
        break;
    }
    if (!QDir().mkpath(folder)) {
        showCritical(QStringLiteral("The catalogue could not be made in %1.\n\nThe folder cannot "
                                    "be made.")
                         .arg(shown));
        return false;
    }
    if (!jetPath.isEmpty())
        return importJetInto(jetPath, path, importProgress_);
    try {
        makeEmptyCatalogue_(path);
        return true;
    } catch (const db::DbError &error) {
        showCritical(QStringLiteral("The catalogue could not be made in %1.\n\n%2")
                         .arg(shown, shared::errorText(error.number(), error.description())));
    } catch (const std::exception &error) {
        showCritical(QStringLiteral("The catalogue could not be made in %1.\n\n%2")
                         .arg(shown, QString::fromLocal8Bit(error.what())));
    }
    // Half a file would be taken for a catalogue at the next start.
    db::DbEngine::instance().closeAll();
    QFile::remove(path);
    return false;
}

// The login window opens the login connection; what follows it happens here, once the
// modal window has closed.
void modGlobals::showLogin()
{
    frmLogin login;
    const int outcome = login.exec();
    if (outcome != frmLogin::LoggedIn)
        throw ProgramEnds{};
    if (globals().UpgradeStarted) {
        ColumnUpgrade();
    } else {
        showMainWindow_();
        mainWindowShown_ = true;
    }
}

void modGlobals::endWithError(int number, const QString &description)
{
    shared::showMessage(nullptr, shared::errorText(number, description));
    throw ProgramEnds{};
}

} // namespace catalogue
