/*
 * Holds the main window's counts as numbers and rewrites the labels and the title from them. The
 * refresh methods count anew through the session, while changeTotal() only shifts the number held,
 * so an entry still pending can be included. Where both parts of the position text change, n is
 * set before i, because showRecordNumber() draws the text with the n it finds.
 */
#include "counters.h"

#include "catalogue/store/cataloguesession.h"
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

void Counters::setPositionTotal(qint64 total)
{
    positionTotal_ = total;
    RecordLabel->setText(QString::number(total));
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

void Counters::RefreshPosition()
{
    setPositionTotal(recordCount());
    showRecordNumber(1);
}

void Counters::RefreshCounters()
{
    if (RefreshTitle())
        RefreshPosition();
}

void Counters::showRecordNumber(qint64 number)
{
    recordNumber_ = number;
    showPositionText();
}

void Counters::stepRecordNumber(bool forward)
{
    // With five records, Next at 5 and Previous at 1 change nothing, while Next at 4 gives 5.
    if (recordNumber_ != (forward ? recordCount() : 1))
        showRecordNumber(recordNumber_ + (forward ? 1 : -1));
}

void Counters::showPositionText()
{
    Labelout->setText(QStringLiteral("Record ") + QString::number(recordNumber_) +
                      QStringLiteral(" of ") +
                      (positionTotal_ ? QString::number(*positionTotal_) : QString()));
}

void Counters::showAtLast()
{
    setPositionTotal(recordCount());
    showRecordNumber(*positionTotal_);
}

void Counters::showAtFirst()
{
    setPositionTotal(recordCount());
    showRecordNumber(1);
}

void Counters::changeTotal(int delta)
{
    setTotal(total_ + delta);
}

void Counters::showPendingTotal()
{
    const qint64 count = recordCount();
    if (count == 0)
        return;
    // The pending entry is not in the record count yet: with seven stored entries the text ends in
    // "of 8".
    setPositionTotal(count + 1);
    showPositionText();
}

void Counters::showAfterDeletion()
{
    setPositionTotal(recordCount());
    showPositionText();
}

void Counters::clearPosition()
{
    Labelout->clear();
}

} // namespace catalogue
