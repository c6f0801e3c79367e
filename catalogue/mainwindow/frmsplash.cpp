#include "frmsplash.h"

#include "catalogue/pictures/entrypicture.h"
#include "catalogue/schema/catalogueschema.h"
#include "catalogue/store/clock.h"
#include "platform/db/database.h"
#include "platform/db/dbengine.h"
#include "platform/db/dberror.h"
#include "platform/db/recordset.h"
#include "platform/ui/latestpicture.h"

#include <QEventLoop>
#include <QFutureWatcher>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <functional>
#include <optional>

namespace catalogue {
namespace {

const QString Loading = QStringLiteral("Loading...");

// What the splash shows: a step's text and how far it has got in percent.
using Report = std::function<void(const QString &step, int percent)>;

// Forwards a step only when what the splash shows changes: a million rows, a hundred steps.
class ChangedSteps
{
public:
    explicit ChangedSteps(Report report) : report_(std::move(report)) {}

    void operator()(const QString &step, int percent)
    {
        if (step == step_ && percent == percent_)
            return;
        step_ = step;
        percent_ = percent;
        report_(step, percent);
    }

private:
    Report report_;
    QString step_;
    // Outside the 0 to 100 scale, so a first report at 0 percent counts as a change whatever its
    // text.
    int percent_ = -1;
};

// Why the catalogue could not be ordered where its file takes writes (a full disk, say); a
// read-only catalogue opens as it is. Either way it is read through the table, only slower.
std::optional<QString> makeIndexes(db::Database &database, ChangedSteps &report)
{
    try {
        ensureIndexes(database, [&](int index, int indexes, double done) {
            report(QStringLiteral("Ordering the catalogue %1 of %2").arg(index).arg(indexes),
                   int(100 * (index - 1 + done) / indexes));
        });
    } catch (const db::DbError &error) {
        if (!database.isReadOnly())
            return error.description();
    }
    return std::nullopt;
}

struct Walked
{
    std::optional<db::DbError> failure;
    std::optional<QString> unordered;
};

// Errors come back as the result.
Walked walk(const QString &path, const Clock &clock, const Report &shown,
            const std::function<void()> &withinPause)
{
    Walked walked;
    try {
        ChangedSteps report(shown);
        // One pass over the key set needs little cache; the index build asks for its own.
        const auto database =
            db::DbEngine::instance().openDatabase(path, db::OpenOptions::onePass());
        const auto table =
            database->openRecordset(QStringLiteral("spotlog"), db::RecordsetType::Dynaset);
        if (table->recordCount() > 0) {
            table->moveLast();
            table->moveFirst();
        }
        // The keys are checked (and, when they must be, made) within the two seconds the
        // splash holds anyway; only a longer keying shows as a longer start.
        const auto pauseFrom = std::chrono::steady_clock::now();
        walked.unordered = makeIndexes(*database, report);
        if (withinPause)
            withinPause();
        clock.pause(std::chrono::seconds(2), pauseFrom);
        report(Loading, 0);
        while (!table->eof()) {
            report(Loading, int(table->percentPosition()));
            table->moveNext();
        }
    } catch (const db::DbError &error) {
        walked.failure = error;
    }
    return walked;
}

} // namespace

frmSplash::frmSplash(QWidget *parent)
    : QDialog(parent, Qt::SplashScreen | Qt::WindowStaysOnTopHint), ProgressBar1(new QProgressBar),
      Label2(new QLabel(Loading))
{
    setObjectName(QStringLiteral("frmSplash"));
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    Label2->setObjectName(QStringLiteral("Label2"));

    auto *picture = new QLabel;
    picture->setFixedSize(320, 240);
    picture->setAlignment(Qt::AlignCenter);
    auto *loader = new ui::LatestPicture(this);
    connect(loader, &ui::LatestPicture::ready, picture,
            [picture](const QImage &image) { picture->setPixmap(QPixmap::fromImage(image)); });
    loader->request([] { return entryPicture(QString(), QSize(320, 240)); });
    auto *title = new QLabel(QStringLiteral("Skyfolio"));
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 2);
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(picture, 0, Qt::AlignHCenter);
    layout->addWidget(Label2);
    layout->addWidget(ProgressBar1);
    // The text and the bar stay hidden until the first report arrives, which shows them.
    Label2->hide();
    ProgressBar1->hide();
    setFixedWidth(380);
    adjustSize();
    if (const QScreen *shown = screen())
        move(shown->availableGeometry().center() - rect().center());
}

std::optional<QString> frmSplash::walkCatalogue(const QString &path, const Clock &clock,
                                                const std::function<void()> &withinPause)
{
    frmSplash splash;
    splash.show();
    splash.ProgressBar1->setRange(0, 100);
    QPointer<frmSplash> shown(&splash);
    const auto report = [shown](const QString &step, int percent) {
        QMetaObject::invokeMethod(shown, [shown, step, percent] {
            if (!shown)
                return;
            shown->Label2->setText(step);
            shown->Label2->show();
            shown->ProgressBar1->show();
            shown->ProgressBar1->setValue(percent);
        });
    };
    QFutureWatcher<Walked> watcher;
    QEventLoop waiting;
    connect(&watcher, &QFutureWatcherBase::finished, &waiting, &QEventLoop::quit);
    watcher.setFuture(
        QtConcurrent::run(walk, path, std::cref(clock), Report(report), std::cref(withinPause)));
    waiting.exec(QEventLoop::ExcludeUserInputEvents);
    splash.close();
    const Walked walked = watcher.result();
    if (walked.failure)
        throw *walked.failure;
    return walked.unordered;
}

} // namespace catalogue
