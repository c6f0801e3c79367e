#include "counters.h"

#include "catalogue/store/cataloguesession.h"
#include "catalogue/store/entryposition.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/dbwidgets/datacontrol.h"
#include "platform/ui/namedwidgets.h"

#include <QLabel>
#include <QWidget>

namespace catalogue {
namespace {
const QString TitlePrefix = QStringLiteral("Skyfolio - Total Records ");
const QString ReadOnlyMark = QStringLiteral(" (read-only)");
} // namespace

Counters::Counters(const CatalogueSession &session, QWidget &window)
    : QObject(&window), session_(session), window_(window),
      Label8(ui::label(QStringLiteral("Label8"), QStringLiteral("0"))),
      RecordLabel(ui::label(QStringLiteral("RecordLabel"), QString())),
      Labelout(ui::label(QStringLiteral("Labelout"), QString()))
{
    RecordLabel->setParent(&window_); // hidden, as it always was
    RecordLabel->hide();
    showTitle();
    connect(&session_, &CatalogueSession::currentEntryChanged, this, &Counters::showPosition);
}

qint64 Counters::recordCount() const
{
    return session_.total();
}

// The title always follows Label8; a catalogue that cannot be written says so there.
void Counters::showTitle()
{
    const auto database = session_.records().database();
    // With no database, or one not yet open, the title carries no read-only mark.
    const bool readOnly = database && database->isOpen() && database->isReadOnly();
    window_.setWindowTitle(TitlePrefix + QString::number(total_) +
                           (readOnly ? ReadOnlyMark : QString()));
}

void Counters::setTotal(qint64 total)
{
    total_ = total;
    Label8->setText(QString::number(total_));
    showTitle();
}

bool Counters::RefreshTitle()
{
    const qint64 count = recordCount();
    // An empty set has no record to move to, so this returns before the moves; the false result
    // also keeps RefreshCounters() from writing a position.
    if (count == 0) {
        setTotal(0);
        return false;
    }
    session_.recordset()->moveLast();
    // The set is left on its first record, which is what RefreshPosition() then shows as record 1.
    session_.recordset()->moveFirst();
    setTotal(count);
    return true;
}

void Counters::RefreshCounters()
{
    if (RefreshTitle())
        showPosition();
}

void Counters::refreshTotal()
{
    const db::Recordset *entries = session_.recordset();
    setTotal(entries ? entriesCounted(*entries) : 0);
}

void Counters::showPosition()
{
    const db::Recordset *entries = session_.recordset();
    const std::optional<EntryPosition> position = entries ? entryPosition(*entries) : std::nullopt;
    if (!position)
        return;
    RecordLabel->setText(QString::number(position->total));
    Labelout->setText(QStringLiteral("Record %1 of %2").arg(position->number).arg(position->total));
}

void Counters::clearPosition()
{
    Labelout->clear();
}

} // namespace catalogue
