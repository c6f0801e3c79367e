#include "jetreaderprocess.h"

#include "platform/db/dberror.h"

#include <QElapsedTimer>
#include <QProcess>
#include <optional>

namespace jet {
namespace {

constexpr int PollMilliseconds = 50; // how soon a cancel is seen

[[noreturn]] void damaged(const QString &what)
{
    throw db::DbError(db::UnrecognizedFormat, what + QStringLiteral(" The file is damaged."));
}

// One run of the reader program; its messages one by one.
class ReaderRun
{
public:
    ReaderRun(const JetReaderSetup &setup, const QStringList &arguments) : setup_(setup)
    {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(setup.program, arguments, QIODevice::ReadOnly);
        if (!process_.waitForStarted())
            throw db::DbError(db::UnrecognizedFormat,
                              QStringLiteral("The Jet reader %1 cannot be "
                                             "started: %2")
                                  .arg(setup.program, process_.errorString()));
    }

    ~ReaderRun()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }

    ReaderRun(const ReaderRun &) = delete;
    ReaderRun &operator=(const ReaderRun &) = delete;

    // The next message, or none once the reader has ended in order.
    std::optional<QJsonObject> next()
    {
        QElapsedTimer quiet;
        quiet.start();
        for (;;) {
            if (process_.canReadLine())
                return protocol::parseLine(process_.readLine());
            if (process_.state() == QProcess::NotRunning)
                return ended();
            if (setup_.cancelled && setup_.cancelled())
                throw JetReadCancelled();
            if (quiet.elapsed() > setup_.watchdog.count())
                damaged(QStringLiteral("Reading it made no progress for %1 seconds.")
                            .arg(double(setup_.watchdog.count()) / 1000.0));
            process_.waitForReadyRead(PollMilliseconds);
        }
    }

    QJsonObject expect()
    {
        std::optional<QJsonObject> message = next();
        if (!message)
            damaged(QStringLiteral("The reader ended before it had read the file whole."));
        return *message;
    }

private:
    std::optional<QJsonObject> ended()
    {
        if (process_.exitStatus() == QProcess::CrashExit)
            damaged(QStringLiteral("The program reading it ended abnormally."));
        if (process_.bytesAvailable() > 0 || process_.exitCode() != 0)
            damaged(QStringLiteral("The program reading it ended without finishing (code %1).")
                        .arg(process_.exitCode()));
        return std::nullopt;
    }

    const JetReaderSetup &setup_;
    QProcess process_;
};

} // namespace

JetReaderProcess::JetReaderProcess(const QString &path, JetReaderSetup setup)
    : path_(path), setup_(std::move(setup))
{
    ReaderRun run(setup_, {path_});
    file_ = protocol::fileInfo(run.expect());
}

qint64 JetReaderProcess::readTable(const QString &table,
                                   const std::function<void(const JetTableHeader &)> &onHeader,
                                   const JetRowHandler &onRow) const
{
    ReaderRun run(setup_, {path_, table});
    onHeader(protocol::tableHeader(run.expect()));
    QVariantList row;
    QList<DamagedValue> damagedValues;
    qint64 read = 0;
    QJsonObject message = run.expect();
    for (; !message.contains(QStringLiteral("end")); message = run.expect()) {
        protocol::row(message, row, damagedValues);
        onRow(row, damagedValues);
        ++read;
    }
    if (message.value(QStringLiteral("end")).toInteger() != read || run.next())
        damaged(QStringLiteral("The reader's count of rows does not match what it sent."));
    return read;
}

} // namespace jet
