#include "brokenlinks.h"

#include "catalogue/store/photorecord.h"
#include "platform/db/database.h"
#include "platform/db/dbengine.h"
#include "platform/db/recordset.h"
#include "shared/programdirectory.h"

#include <QElapsedTimer>

namespace catalogue {
namespace {

const QString WalkSource =
    QStringLiteral("select PicLoc, Airline, Country, Type, Registration from spotlog ") +
    DefaultOrder;

} // namespace

WalkOutcome walkBrokenLinks(const QString &databasePath, const std::atomic_bool &cancel,
                            const std::function<void(WalkProgress)> &report)
{
    WalkOutcome outcome;
    WalkProgress pending;
    try {
        const auto database = db::DbEngine::instance().openDatabase(databasePath);
        const auto entries = database->openRecordset(WalkSource, db::RecordsetType::Dynaset);
        pending.total = entries->recordCount();
        QElapsedTimer clock;
        clock.start();
        for (; !entries->eof(); entries->moveNext()) {
            if (cancel) {
                outcome.cancelled = true;
                break;
            }
            ++outcome.walked;
            const QString path = entries->value(0).toString();
            if (!path.isEmpty() && !shared::fileExists(path)) {
                BrokenLink link{entries->bookmark(), {QStringLiteral("Broken Link Found in:")}};
                for (int field = 0; field < 5; ++field) {
                    const QVariant value = entries->value(field);
                    if (!value.isNull())
                        link.lines << value.toString();
                }
                link.lines << QString();
                pending.found.push_back(std::move(link));
                ++outcome.broken;
            }
            if (clock.elapsed() >= 100) {
                clock.restart();
                pending.done = outcome.walked;
                report(std::exchange(pending, {{}, pending.total, {}}));
            }
        }
        entries->close();
        database->close();
    } catch (const db::DbError &error) {
        outcome.error = error;
    }
    pending.done = outcome.walked;
    report(std::move(pending));
    return outcome;
}

} // namespace catalogue
