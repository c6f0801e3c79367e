#include "counters.h"

#include "catalogue/store/globals.h"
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

Counters::Counters(db::DataControl &data, QWidget &window)
    : QObject(&window), data_(data), window_(window),
      Label8(ui::label(QStringLiteral("Label8"), QStringLiteral("0"))),
      RecordLabel(ui::label(QStringLiteral("RecordLabel"), QString())),
      Labelout(ui::label(QStringLiteral("Labelout"), QString()))
{
    RecordLabel->hide();
    window_.setWindowTitle(TitlePrefix + QLatin1Char('0'));
}

qint64 Counters::recordCount() const
{
    const db::Recordset *rs = data_.recordset();
    return rs ? rs->recordCount() : 0;
}

// The title always follows Label8; a catalogue that cannot be written says so there.
void Counters::showTitle()
{
    const auto database = data_.database();
    const bool readOnly = database && database->isOpen() && database->isReadOnly();
    window_.setWindowTitle(TitlePrefix + Label8->text() + (readOnly ? ReadOnlyMark : QString()));
}

bool Counters::RefreshTitle()
{
    const qint64 count = recordCount();
    if (count == 0) {
        Label8->setText(QStringLiteral("0"));
        showTitle();
        return false;
    }
    data_.recordset()->moveLast();
    data_.recordset()->moveFirst();
    Label8->setText(QString::number(count));
    showTitle();
    return true;
}

void Counters::RefreshPosition()
{
    RecordLabel->setText(QString::number(recordCount()));
    globals().CurrentRecordNo = 1;
    showPositionText();
}

void Counters::RefreshCounters()
{
    if (RefreshTitle())
        RefreshPosition();
}

void Counters::showPositionText()
{
    Labelout->setText(QStringLiteral("Record ") + QString::number(globals().CurrentRecordNo) +
                      QStringLiteral(" of ") + RecordLabel->text());
}

void Counters::showAtLast()
{
    RecordLabel->setText(QString::number(recordCount()));
    globals().CurrentRecordNo = RecordLabel->text().toLongLong();
    showPositionText();
}

void Counters::showAtFirst()
{
    globals().CurrentRecordNo = 1;
    RecordLabel->setText(QString::number(recordCount()));
    showPositionText();
}

void Counters::changeTotal(int delta)
{
    Label8->setText(QString::number(Label8->text().toLongLong() + delta));
    showTitle();
}

void Counters::showPendingTotal()
{
    const qint64 count = recordCount();
    if (count == 0)
        return;
    RecordLabel->setText(QString::number(count + 1));
    showPositionText();
}

void Counters::showAfterDeletion()
{
    RecordLabel->setText(QString::number(recordCount()));
    showPositionText();
}

void Counters::clearPosition()
{
    Labelout->clear();
}

} // namespace catalogue
