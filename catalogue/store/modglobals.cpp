#include "modglobals.h"

#include "catalogue/schema/photorecord.h"
#include "frmlogin.h"
#include "globals.h"
#include "platform/db/database.h"
#include "platform/db/dbengine.h"
#include "platform/db/dberror.h"
#include "platform/db/filekind.h"
#include "platform/db/lockfile.h"
#include "platform/db/recordset.h"
#include "shared/messages.h"
#include "shared/programdirectory.h"

namespace catalogue {
namespace {

// Thrown where the program ends during start-up; Main() turns it into its result.
struct ProgramEnds
{
};

const QString AlterHead = QStringLiteral("ALTER TABLE Spotlog ");

struct ColumnGroup
{
    QString wanted;
    QStringList clauses;
};

const ColumnGroup ColumnGroups[] = {
    {QStringLiteral("PicLoc"),
     {QStringLiteral("ADD COLUMN PicLoc TEXT(255);"),
      QStringLiteral("ADD COLUMN SlideBox TEXT(255);"),
      QStringLiteral("ADD COLUMN SlideTray TEXT(255);"),
      QStringLiteral("ADD COLUMN SlidePos TEXT(255);")}},
    {QStringLiteral("Pic"), {QStringLiteral("ADD COLUMN Pic TEXT(255);")}},
    {QStringLiteral("DateM"),
     {QStringLiteral("ADD COLUMN DateM TEXT(255);"),
      QStringLiteral("ADD COLUMN Quality TEXT(255);")}},
};

void showCritical(const QString &text)
{
    shared::showMessage(nullptr, text, shared::ProgramTitle, ui::MessageIcon::Critical);
}

std::shared_ptr<db::Database> openByPath()
{
    return db::DbEngine::instance().openDatabase(
        shared::ProgramDirectory::filePath(CatalogueFileName));
}

// Column names compare exactly, letter case included.
bool hasField(db::Database &database, const QString &wanted)
{
    const auto table = database.openRecordset(QStringLiteral("Spotlog"), db::RecordsetType::Table);
    for (int i = 0; i < table->fieldCount(); ++i) {
        if (table->fieldName(i) == wanted)
            return true;
    }
    return false;
}

} // namespace

modGlobals::modGlobals(std::function<void()> showMainWindow, ImportProgressWindow importProgress)
    : showMainWindow_(std::move(showMainWindow)), importProgress_(std::move(importProgress))
{
}

bool modGlobals::Main()
{
    if (!shared::fileExists(shared::ProgramDirectory::filePath(CatalogueFileName))) {
        showCritical(QStringLiteral("Skyfolio.mdb not found, you may use the recovery utility"));
        return false;
    }
    if (shared::fileExists(shared::ProgramDirectory::filePath(LockFileName))) {
        // A lock file that a crashed run of this host left behind must not lock its owner out.
        if (!db::LockHandle::removeIfStale(shared::ProgramDirectory::filePath(CatalogueFileName))) {
            showCritical(QStringLiteral("Skyfolio already running"));
            return false;
        }
        globals().StartupNotice =
            QStringLiteral("A lock file left behind by an earlier run that ended "
                           "unexpectedly was removed.");
    }
    if (db::sniffFileKind(shared::ProgramDirectory::filePath(CatalogueFileName)) ==
            db::FileKind::AccessJet &&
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
        runColumnChecks(*database);
        database->close();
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

void modGlobals::runColumnChecks(db::Database &database)
{
    for (const ColumnGroup &group : ColumnGroups) {
        if (hasField(database, group.wanted))
            continue;
        for (const QString &clause : group.clauses)
            database.execute(AlterHead + clause);
    }
}

// The login window opens the login connection; what follows it happens here, once the
// modal window has closed.
void modGlobals::showLogin()
{
    frmLogin login;
    const int outcome = login.exec();
    // Every outcome other than a login ends the program, a closed window included.
    if (outcome != frmLogin::LoggedIn)
        throw ProgramEnds{};
    if (globals().UpgradeStarted) {
        ColumnUpgrade();
    } else {
        showMainWindow_();
        mainWindowShown_ = true;
    }
}

// The throw is what keeps the [[noreturn]] promise; callers have no code for the case that it
// comes back.
void modGlobals::endWithError(int number, const QString &description)
{
    shared::showMessage(nullptr, shared::errorText(number, description));
    throw ProgramEnds{};
}

} // namespace catalogue
