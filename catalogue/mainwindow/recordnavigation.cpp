#include "recordnavigation.h"

#include "counters.h"
#include "platform/db/recordset.h"
#include "platform/dbwidgets/datacontrol.h"
#include "platform/ui/namedwidgets.h"
#include "shared/errorboundary.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace catalogue {

using ui::button;

RecordNavigation::RecordNavigation(db::DataControl &records, Counters &counters, QWidget *parent)
    : QWidget(parent), source_(records), counters_(counters),
      Command1(button(QStringLiteral("Command1"), QStringLiteral("&Next"))),
      Command2(button(QStringLiteral("Command2"), QStringLiteral("&Previous"))),
      Command3(button(QStringLiteral("Command3"), QStringLiteral("&Last Record"))),
      Command4(button(QStringLiteral("Command4"), QStringLiteral("&First Record"))),
      GotoCMD(button(QStringLiteral("GotoCMD"), QStringLiteral("&Goto Record")))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    for (QWidget *w : {Command4, Command2, Command1, Command3})
        row->addWidget(w);
    row->addSpacing(12);
    row->addWidget(counters_.position(), 1);
    row->addWidget(counters_.positionTotal());
    row->addWidget(GotoCMD);

    using shared::connectGuarded;
    connectGuarded(Command1, &QPushButton::clicked, this, &RecordNavigation::Command1_Click);
    connectGuarded(Command2, &QPushButton::clicked, this, &RecordNavigation::Command2_Click);
    connectGuarded(Command3, &QPushButton::clicked, this, &RecordNavigation::Command3_Click);
    connectGuarded(Command4, &QPushButton::clicked, this, &RecordNavigation::Command4_Click);
    connect(GotoCMD, &QPushButton::clicked, this, &RecordNavigation::gotoRequested);
}

void RecordNavigation::setStepping(bool enabled)
{
    for (QWidget *w : {Command1, Command2, Command3, Command4})
        w->setEnabled(enabled);
}

// Next and Previous stay within the first and the last entry; the position text follows.
void RecordNavigation::stepRecord(bool forward)
{
    const qint64 count = counters_.recordCount();
    if (count == 0)
        return;
    db::Recordset *rs = source_.recordset();
    // Already past an end (the thumbnail grid reads on beyond the last entry): the step
    // lands on that end instead of failing.
    if (forward && rs->eof())
        rs->moveLast();
    else if (!forward && rs->bof())
        rs->moveFirst();
    else
        forward ? rs->moveNext() : rs->movePrevious();
    if (forward && rs->eof())
        rs->moveLast();
    else if (!forward && rs->bof())
        rs->moveFirst();
}

void RecordNavigation::Command1_Click()
{
    stepRecord(true);
}

void RecordNavigation::Command2_Click()
{
    stepRecord(false);
}

void RecordNavigation::Command3_Click()
{
    if (counters_.recordCount() == 0)
        return;
    source_.recordset()->moveLast();
}

void RecordNavigation::Command4_Click()
{
    if (counters_.recordCount() == 0)
        return;
    source_.recordset()->moveFirst();
}

} // namespace catalogue
