#include "modglobals.h"

#include "catalogue/schema/cataloguecheck.h"
#include "catalogue/schema/photorecord.h"
#include "catalogue/schema/schemaupgrade.h"
#include "catalogue/store/globals.h"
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

// Recovery beside Skyfolio in a portable program folder.
const QString RecoveryProgramFileName = QStringLiteral("Recovery");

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
        // Portable, the catalogue was lost from the program's own folder; installed, this is
        // the user's first start.
        if (shared::ProgramDirectory::layout() == shared::ProgramDirectory::Layout::Portable ||
            !makeEmptyCatalogue_) {
            showCritical(
                QStringLiteral("Skyfolio.mdb not found, you may use the recovery utility"));
            // Not a dead end: a backup comes back through Recovery, or a catalogue is made.
            if (!makeEmptyCatalogue_ || recoveryStarted())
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

// Says where the user's catalogue will be kept, then brings in the old program's catalogue
// or makes an empty one there.
bool modGlobals::recoveryStarted()
{
    if (shared::showMessage(nullptr,
                            QStringLiteral("Start the recovery utility now to restore a backup?\n\n"
                                           "No: make a catalogue here, empty or from the old "
                                           "program's."),
                            shared::ProgramTitle, ui::MessageIcon::Question,
                            ui::MessageButtons::YesNo) != ui::MessageAnswer::Yes)
        return false;
    const QString recovery = shared::ProgramDirectory::programFilePath(RecoveryProgramFileName);
    if (!QProcess::startDetached(recovery, {}))
        showCritical(QStringLiteral("The recovery utility %1 could not be started.")
                         .arg(QDir::toNativeSeparators(recovery)));
    return true;
}

bool modGlobals::makeFirstCatalogue(const QString &path)
{
    const QString folder = QFileInfo(path).path();
    const QString shown = QDir::toNativeSeparators(folder);
    if (shared::showMessage(
            nullptr,
            QStringLiteral("Welcome to Skyfolio.\n\nYour catalogue is kept in\n%1\n\n"
                           "There is none there yet.")
                .arg(shown),
            shared::ProgramTitle, ui::MessageIcon::Information,
            ui::MessageButtons::OkCancel) != ui::MessageAnswer::Ok)
        return false;
    QString jetPath;
    if (shared::showMessage(nullptr,
                            QStringLiteral("Bring in the catalogue of the old program now?\n\n"
                                           "Yes: choose its Skyfolio.mdb, which stays as it is. "
                                           "No: start with an empty catalogue."),
                            shared::ProgramTitle, ui::MessageIcon::Question,
                            ui::MessageButtons::YesNo) == ui::MessageAnswer::Yes) {
        jetPath = ui::FileDialogs::openFile(
            nullptr, QStringLiteral("Catalogue of the old program (*.mdb)|*.mdb|All files|*|"));
        if (jetPath.isEmpty())
            return false;
        if (db::sniffFileKind(jetPath) != db::FileKind::AccessJet) {
            showCritical(QStringLiteral("%1 is not a catalogue of the old program.\n\nA "
                                        "catalogue of this program goes into %2 as Skyfolio.mdb.")
                             .arg(QDir::toNativeSeparators(jetPath), shown));
            return false;
        }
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
