#include "picturelist.h"

#include "catalogue/schema/photorecord.h"
#include "platform/db/database.h"
#include "platform/db/dbengine.h"
#include "platform/db/recordset.h"
#include "shared/errorboundary.h"
#include "shared/programdirectory.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QProgressBar>
#include <QSet>
#include <QThreadPool>
#include <atomic>

namespace catalogue {
namespace {

const QString ListSource = QStringLiteral(
    "SELECT SPOTLOG.PicLoc, SPOTLOG.Airline, SPOTLOG.Type, SPOTLOG.Registration FROM SPOTLOG;");

} // namespace

QString listCaption(const QVariant &airline, const QVariant &type, const QVariant &registration)
{
    const QString unknown = QStringLiteral("unknown");
    const QString separator = QStringLiteral(" - ");
    QString caption = airline.isNull() ? QString() : airline.toString() + separator;
    caption += (type.isNull() ? unknown : type.toString()) + separator;
    return caption + (registration.isNull() ? unknown : registration.toString());
}

PictureList FillPictureList(const std::function<void(int)> &progress,
                            const std::function<bool()> &cancelled)
{
    PictureList list;
    // Each distinct path is tested once, and equal texts share one string: catalogues link
    // the same files and name the same airlines and types many times.
    QHash<QString, bool> tested;
    QSet<QString> texts;
    const auto shared = [&](const QVariant &value) {
        return value.isNull() ? QString() : *texts.insert(value.toString());
    };
    const auto database = db::DbEngine::instance().openDatabase(
        shared::ProgramDirectory::dataFilePath(CatalogueFileName));
    const auto records = database->openRecordset(ListSource, db::RecordsetType::Dynaset);
    const qint64 total = records->recordCount();
    int shown = -1;
    for (qint64 row = 0; !records->eof(); records->moveNext(), ++row) {
        if (cancelled && cancelled())
            break;
        const int percent = total > 0 ? int(row * 100 / total) : 100;
        if (progress && percent != shown)
            progress(shown = percent);
        const QVariant picLoc = records->value(0);
        if (picLoc.isNull())
            continue;
        const QString path = picLoc.toString().trimmed();
        auto exists = tested.constFind(path);
        if (exists == tested.cend())
            exists = tested.insert(path, shared::fileExists(path));
        if (!exists.value())
            continue;
        const QVariant airline = records->value(1), type = records->value(2),
                       registration = records->value(3);
        list.push_back({shared(airline), shared(registration), shared(type), exists.key(),
                        listCaption(airline, type, registration)});
    }
    records->close();
    database->close();
    return list;
}

struct PictureListBuilder::Run
{
    std::atomic_bool cancelled = false;
};

PictureListBuilder::PictureListBuilder(QObject *parent) : QObject(parent) {}

PictureListBuilder::~PictureListBuilder()
{
    cancel();
}

void PictureListBuilder::start(QProgressBar *bar)
{
    cancel();
    bar_ = bar;
    bar_->setRange(0, 100);
    bar_->setValue(0);
    bar_->show();
    auto run = std::make_shared<Run>();
    run_ = run;
    QPointer<PictureListBuilder> self(this);
    // The worker reports through queued calls; a builder gone or cancelled hears nothing.
    auto post = [self, run](auto &&call) {
        QMetaObject::invokeMethod(
            qApp,
            [self, run, call] {
                if (self && !run->cancelled)
                    call(self.data());
            },
            Qt::QueuedConnection);
    };
    QThreadPool::globalInstance()->start([run, post] {
        PictureList list;
        std::exception_ptr error;
        try {
            list = FillPictureList(
                [&](int percent) {
                    post([percent](PictureListBuilder *b) { b->bar_->setValue(percent); });
                },
                [&] { return bool(run->cancelled); });
        } catch (...) {
            error = std::current_exception();
        }
        auto result = std::make_shared<const PictureList>(std::move(list));
        post([result, error](PictureListBuilder *b) { b->deliver(result, error); });
    });
}

void PictureListBuilder::deliver(std::shared_ptr<const PictureList> list, std::exception_ptr error)
{
    run_.reset();
    bar_->hide();
    if (error)
        shared::guarded(bar_->window(), [&] { std::rethrow_exception(error); });
    else
        emit finished(std::move(list));
}

void PictureListBuilder::cancel()
{
    if (run_)
        run_->cancelled = true;
    run_.reset();
}

} // namespace catalogue
