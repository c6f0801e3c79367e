// A session that ends (SIGTERM: logging out, shutting down) while an entry is being typed into
// the real program loses nothing: the program closes its windows, which store the entry, and
// ends as it always does.
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "tests/support/testcatalogue.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <csignal>

class SessionEndTest : public QObject
{
    Q_OBJECT

private slots:
    void entryBeingTypedIsStored()
    {
        TestCatalogue catalogue;
        const QString program = QDir(catalogue.directory()).filePath(QStringLiteral("Skyfolio"));
        QVERIFY(QFile::copy(QStringLiteral(SKYFOLIO_PROGRAM), program));
        QProcess skyfolio;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(TYPIST_PLUGIN_PATH));
        environment.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"),
                           QStringLiteral("typist:Sabena"));
        skyfolio.setProcessEnvironment(environment);
        skyfolio.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        skyfolio.start(program, {});
        QVERIFY(skyfolio.waitForStarted());
        while (!skyfolio.canReadLine())
            QVERIFY2(skyfolio.waitForReadyRead(60000), "the program ended or typed nothing");
        QCOMPARE(skyfolio.readLine().trimmed(), QByteArray("typed"));

        QCOMPARE(::kill(pid_t(skyfolio.processId()), SIGTERM), 0);
        QVERIFY(skyfolio.waitForFinished(30000));
        QCOMPARE(skyfolio.exitStatus(), QProcess::NormalExit);
        QCOMPARE(skyfolio.exitCode(), 0);
        QVERIFY(!QFile::exists(catalogue.lockFilePath()));
        const auto stored = catalogue.open()->openRecordset(QStringLiteral("spotlog"));
        QCOMPARE(stored->recordCount(), 1);
        QCOMPARE(stored->value(QStringLiteral("Airline")).toString(), QStringLiteral("Sabena"));
    }
};

QTEST_GUILESS_MAIN(SessionEndTest)
#include "tst_sessionend.moc"
