#include "statspanel.h"

#include "catalogue/schema/cataloguequery.h"
#include "catalogue/schema/photorecord.h"
#include "catalogue/store/cataloguesession.h"
#include "platform/db/database.h"
#include "platform/db/dbengine.h"
#include "platform/db/dberror.h"
#include "platform/db/recordset.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/mousepointer.h"
#include "platform/ui/namedwidgets.h"
#include "platform/ui/scrollwhensmall.h"
#include "shared/errorboundary.h"
#include "shared/messages.h"
#include "shared/programdirectory.h"
#include "statschart.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <optional>
#include <vector>

namespace catalogue {
namespace {

const QString Show3D = QStringLiteral("3&D BAR");
const QString Show2D = QStringLiteral("2&D BAR");

struct Count
{
    const char *sql; // one aggregate: counting in the store beats walking a key set
    // The text put before the amount in the label, read as UTF-8.
    const char *prefix;
};

// Text compares ignore letter case in the store, so DISTINCT counts "KLM" and "klm" once;
// empty texts and nulls fail the <> test and are not counted.
// A DISTINCT subquery reads the column's small index of values rather than every entry.
const Count Counts[] = {
    {"select count(*) from (select distinct airline from spotlog where airline<>'')",
     "Totaal Airlines: "},
    {"select count(*) from (select distinct country from spotlog where country<>'')",
     "Totaal Countries: "},
    {"select count(*) from (select distinct type from spotlog where type<>'')",
     "Totaal Aircraft Types: "},
    {"select count(*) from spotlog where Pic = 'x'", "Totaal Pictures Linked: "},
};

// What one connection counted, by row, or why it stopped.
struct Counted
{
    // Pairs of 1-based row and amount. Those counted before an error stay in the list and are
    // still shown.
    std::vector<std::pair<int, qint64>> amounts;
    std::optional<db::DbError> error;
};

} // namespace

using ui::button;
using ui::label;
using ui::named;

StatsPanel::StatsPanel(CatalogueSession &session, QWidget *parent)
    : QWidget(parent), session_(session)
{
    setObjectName(QStringLiteral("Frame8"));
    Frame9 = named(new QGroupBox(QStringLiteral("Amounts")), QStringLiteral("Frame9"));
    auto *amounts = new QVBoxLayout(Frame9);
    // i = 0 makes Label13 and i = 3 makes Label16. A fifth count needs this limit, the size of
    // totals and the rows handed to the workers changed together.
    for (int i = 0; i < 4; ++i) {
        totals[i] =
            label(QStringLiteral("Label%1").arg(13 + i), QStringLiteral("xxxxxxxxxxxxxxxxxxxxxxx"));
        amounts->addWidget(totals[i]);
    }
    MSChart1 = named(new StatsChart, QStringLiteral("MSChart1"));
    MSChart1->setMinimumSize(240, 160); // grows with the panel
    MSChart1->setAccessibleName(QStringLiteral("Statistics chart"));
    MSChart1->viewport()->setAccessibleName(QStringLiteral("Statistics chart"));
    // The caption names the kind a click switches to, so it starts as 3D BAR while threeD_ is
    // false.
    WhichCMD = button(QStringLiteral("WhichCMD"), Show3D);
    ChartCMD = button(QStringLiteral("ChartCMD"), QStringLiteral("&Show Graph"));
    SaveChartCMD = button(QStringLiteral("SaveChartCMD"), QStringLiteral("Save Chart &As..."));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ChartCMD);
    buttons->addWidget(WhichCMD);
    buttons->addWidget(SaveChartCMD);
    buttons->addStretch();
    auto *layout = new QGridLayout;
    layout->addLayout(buttons, 0, 0, 1, 2);
    layout->addWidget(MSChart1, 1, 0);
    layout->addWidget(Frame9, 1, 1, Qt::AlignTop);
    layout->setRowStretch(1, 1);
    layout->setColumnStretch(0, 1);
    ui::scrollWhenSmall(this, layout);

    using shared::connectGuarded;
    connectGuarded(ChartCMD, &QPushButton::clicked, this, &StatsPanel::ChartCMD_Click);
    connectGuarded(WhichCMD, &QPushButton::clicked, this, &StatsPanel::WhichCMD_Click);
    connectGuarded(SaveChartCMD, &QPushButton::clicked, this, &StatsPanel::SaveChartCMD_Click);
}

// The totals in Frame9 are left as they are; ChartCMD_Click shows these three again.
void StatsPanel::hideChart()
{
    MSChart1->hide();
    WhichCMD->hide();
    SaveChartCMD->hide();
}

void StatsPanel::ChartCMD_Click()
{
    ui::Hourglass hourglass;
    WhichCMD->show();
    MSChart1->show();
    SaveChartCMD->show();
    // The counts run on two connections of their own while this thread sets the main
    // window's source, so the wait is that of the slowest pair rather than of the sum.
    const QString path = shared::ProgramDirectory::dataFilePath(CatalogueFileName);
    const auto countRows = [path](std::vector<int> rows) {
        // path and rows are captured by copy, because the task outlives this lambda's call and may
        // outlive the click handler too if session_.run throws.
        return QtConcurrent::run([path, rows]() -> Counted {
            Counted counted;
            // A store error is kept as a value beside the amounts. With rows {1, 4}, a failure at
            // row 4 still returns the amount of row 1.
            try {
                const auto database =
                    db::DbEngine::instance().openDatabase(path, db::OpenOptions::onePass());
                for (int row : rows) {
                    const auto result = database->openRecordset(
                        QString::fromUtf8(Counts[row - 1].sql), db::RecordsetType::Snapshot);
                    // A count(*) without grouping gives exactly one row, so the value is read
                    // without a test for an empty recordset.
                    counted.amounts.emplace_back(row, result->value(0).toLongLong());
                    result->close();
                }
                database->close();
            } catch (const db::DbError &error) {
                counted.error = error;
            }
            return counted;
        });
    };
    // Together the two lists must name each row once; a row in neither would keep its old label
    // text.
    QFuture<Counted> pairs[] = {countRows({1, 4}), countRows({2, 3})};
    session_.run(CatalogueQuery::allRecords()); // a failure is reported there
    std::optional<db::DbError> failure;
    for (QFuture<Counted> &pair : pairs) {
        // result() blocks until that task has ended, so the handler does not return with a count
        // still running.
        const Counted counted = pair.result();
        for (const auto &[row, amount] : counted.amounts) {
            MSChart1->setRowValue(row, amount);
            // Row 4 takes its prefix from Counts[3] and goes to totals[3], which is Label16.
            totals[row - 1]->setText(QString::fromUtf8(Counts[row - 1].prefix) +
                                     QString::number(amount));
        }
        // The first error is kept and a second one dropped, so two failing connections give one
        // message.
        if (counted.error && !failure)
            failure = counted.error;
    }
    hourglass.restore();
    if (failure)
        shared::reportStoreError(this, *failure);
    else
        Frame9->show();
}

void StatsPanel::WhichCMD_Click()
{
    // After the first click threeD_ is true, the bars are 3D and the button reads 2D BAR.
    threeD_ = !threeD_;
    MSChart1->setChartType(threeD_ ? StatsChart::Bars3D : StatsChart::Bars2D);
    WhichCMD->setText(threeD_ ? Show2D : Show3D);
}

void StatsPanel::SaveChartCMD_Click()
{
    const QString path =
        ui::FileDialogs::saveFile(this, QStringLiteral("PNG pictures (*.png)|*.png|"));
    if (path.isEmpty())
        return;
    // The format is given by name, so the file is a PNG whatever extension the path has.
    if (!MSChart1->picture().save(path, "PNG"))
        shared::showMessage(this, QStringLiteral("The chart could not be saved as ") + path,
                            shared::ProgramTitle, ui::MessageIcon::Exclamation);
}

} // namespace catalogue
