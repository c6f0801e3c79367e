// A writer killed at any moment leaves a whole catalogue holding every entry whose Update
// had returned.
#include "platform/db/database.h"
#include "platform/db/dbengine.h"
#include "platform/db/recordset.h"
#include "tests/support/testcatalogue.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <csignal>

class CrashSafetyTest : public QObject
{
    Q_OBJECT

private slots:
    void killedWriterLosesNothingReported()
    {
        TestCatalogue catalogue;
        db::DbEngine::instance().closeAll();
        QRandomGenerator random(20261213);
        qint64 confirmed = 0;
        for (int round = 0; round < 12; ++round) {
            QProcess writer;
            writer.start(QStringLiteral(CRASHWRITER_PATH),
                         {catalogue.path(), QString::number(confirmed + 1)});
            QVERIFY(writer.waitForStarted());
            // Killed once it has confirmed a write, however slow the machine, and then at any
            // moment of a later one.
            while (!writer.canReadLine())
                QVERIFY2(writer.waitForReadyRead(30000), "the writer confirmed no write");
            QTest::qWait(int(random.bounded(0, 250)));
            ::kill(pid_t(writer.processId()), SIGKILL);
            QVERIFY(writer.waitForFinished());
            const QList<QByteArray> lines = writer.readAllStandardOutput().trimmed().split('\n');
            QVERIFY2(!lines.last().startsWith("error"), lines.last().constData());
            if (!lines.last().isEmpty())
                confirmed = lines.last().toLongLong();

            const auto database = db::DbEngine::instance().openDatabase(catalogue.path());
            const auto check = database->openRecordset(QStringLiteral("pragma integrity_check"),
                                                       db::RecordsetType::Snapshot);
            QCOMPARE(check->value(0).toString(), QStringLiteral("ok"));
            // Every reported entry is there; at most the one being written when killed is more.
            const auto count = database->openRecordset(
                QStringLiteral("select count(*) from spotlog"), db::RecordsetType::Snapshot);
            const qint64 stored = count->value(0).toLongLong();
            QVERIFY2(
                stored == confirmed || stored == confirmed + 1,
                qPrintable(QStringLiteral("%1 stored, %2 reported").arg(stored).arg(confirmed)));
            confirmed = stored;
            database->close();
            db::DbEngine::instance().closeAll();
        }
    }
};

QTEST_MAIN(CrashSafetyTest)
#include "tst_crashsafety.moc"
