#include "sidecarcommands.h"

#include "catalogue/sidecars/sidecarkeeper.h"
#include "catalogue/store/cataloguesession.h"
#include "catalogue/store/entryhistory.h"
#include "platform/db/recordsource.h"
#include "shared/errorboundary.h"
#include "shared/messages.h"
#include "shared/programdirectory.h"
#include "writemetadataform.h"

#include <QDir>
#include <QWidget>

namespace catalogue {
namespace {

QString settingsPath()
{
    return shared::ProgramDirectory::dataFilePath(SidecarSettingsFileName);
}

} // namespace

SidecarCommands::SidecarCommands(CatalogueSession &session, QWidget &window)
    : QObject(&window), session_(session), window_(window)
{
}

void SidecarCommands::keepUpToDate()
{
    if (keeper_)
        return;
    keeper_ = new SidecarKeeper(session_.records().databaseName(), settingsPath(), this);
    // Every write of the run passes the history: the record source's, the bulk writes, the
    // imports, and the undos and redos.
    connect(&session_.history(), &EntryHistory::entriesStored, keeper_,
            &SidecarKeeper::entriesStored);
    connect(keeper_, &SidecarKeeper::sidecarFailed, this,
            [this](const QString &path, const QString &cause) {
                shared::guarded(&window_, [&] { tellFailure(path, cause); });
            });
}

void SidecarCommands::tellFailure(const QString &path, const QString &cause)
{
    if (std::exchange(failureTold_, true))
        return;
    shared::showMessage(&window_,
                        QStringLiteral("The sidecar %1 could not be brought up to date: %2\n"
                                       "Further failures are not told again in this run; "
                                       "\"Write picture metadata...\" lists them.")
                            .arg(QDir::toNativeSeparators(path), cause),
                        shared::ProgramTitle, ui::MessageIcon::Exclamation);
}

void SidecarCommands::writePictureMetadata()
{
    if (!keeper_ || !session_.recordset())
        return;
    db::RecordSource &records = session_.records();
    records.storePendingEdits(); // what was typed is part of what is written
    WriteMetadataForm form(records.databaseName(), records.recordSource(), session_.total(),
                           *keeper_, settingsPath(), &window_);
    form.exec();
}

} // namespace catalogue
