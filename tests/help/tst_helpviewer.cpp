/*
 * Runs the help viewer as a separate process and checks its exit code, its output and the window
 * place it stores; it also reads the help document and the placeholder picture straight from disk.
 * Their paths come in as macros that must be string literals. The tests share no state, so their
 * order does not matter.
 */
#include "platform/help/helplauncher.h"

#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

class TestHelpViewer : public QObject
{
    Q_OBJECT

private:
    // Runs the viewer in its load-and-leave mode; returns the exit code.
    static int runViewer(const QString &document, QString *out, QString *err)
    {
        QProcess viewer;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        viewer.setProcessEnvironment(environment);
        viewer.start(QStringLiteral(HELP_VIEWER_PATH),
                     {QStringLiteral("--quit-after-load"), document});
        // A viewer that fails to start, crashes or runs past 60 seconds gives -1, and out and err
        // then stay as the caller passed them.
        if (!viewer.waitForFinished(60000) || viewer.exitStatus() != QProcess::NormalExit)
            return -1;
        *out = QString::fromUtf8(viewer.readAllStandardOutput()).trimmed();
        *err = QString::fromUtf8(viewer.readAllStandardError());
        return viewer.exitCode();
    }

private slots:
    void missingViewerDoesNotStart()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The path lies in a fresh, empty folder, so there is certainly no program to start there.
        QVERIFY(!ui::startHelpViewer(dir.filePath(QStringLiteral("no-such-viewer")),
                                     QStringLiteral(HELP_DOCUMENT_PATH)));
    }

    void realViewerStartsDetachedAndKeepsItsPlace()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString places = dir.filePath(QStringLiteral("windows.ini"));
        qint64 pid = 0;
        QVERIFY(ui::startHelpViewer(QStringLiteral(HELP_VIEWER_PATH),
                                    QStringLiteral(HELP_DOCUMENT_PATH), places, &pid));
        QVERIFY(pid > 0);
        // The viewer is detached and would outlive the test, so the guard ends it even when a
        // check below returns early. The pid is checked first because kill with 0 would signal the
        // whole process group of the test.
        const auto stop = qScopeGuard([pid] { ::kill(static_cast<pid_t>(pid), SIGTERM); });
        // The expression is evaluated anew on each retry, so a new QSettings picks up what the
        // other process has written meanwhile. A missing key gives a null rectangle, which is not
        // valid.
        QTRY_VERIFY_WITH_TIMEOUT(QSettings(places, QSettings::IniFormat)
                                     .value(QStringLiteral("Help Viewer/ui-HelpWindow"))
                                     .toRect()
                                     .isValid(),
                                 20000);
    }

    void viewerTakesTitleFromDocument()
    {
        QString out, err;
        QCOMPARE(runViewer(QStringLiteral(HELP_DOCUMENT_PATH), &out, &err), 0);
        QCOMPARE(out, QStringLiteral("Skyfolio Help"));
    }

    // Every link within the document leads somewhere, and every chapter is in the contents.
    void linksAndChaptersMeet()
    {
        QFile file(QStringLiteral(HELP_DOCUMENT_PATH));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString document = QString::fromUtf8(file.readAll());
        const auto captured = [](const QString &text, const QString &pattern) {
            QSet<QString> found;
            for (const auto &match : QRegularExpression(pattern).globalMatch(text))
                found.insert(match.captured(1));
            return found;
        };
        const QString link = QStringLiteral("<a href=\"#([^\"]+)\"");
        const qsizetype contentsStart =
            document.indexOf(QStringLiteral("<table class=\"contents\""));
        QVERIFY(contentsStart >= 0);
        // The cut ends at the first closing tag after the start, so a table nested in the contents
        // would end it early.
        const QString contents = document.mid(
            contentsStart,
            document.indexOf(QStringLiteral("</table>"), contentsStart) - contentsStart);
        const QSet<QString> anchors = captured(document, QStringLiteral("<a name=\"([^\"]+)\""));
        // Set difference: links to a and b with anchors a and c leave b, and the failure message
        // then names b.
        const QSet<QString> nowhere = captured(document, link) - anchors;
        QVERIFY2(nowhere.isEmpty(), qPrintable(nowhere.values().join(QLatin1Char(' '))));
        const QSet<QString> chapters =
            captured(document, QStringLiteral("<h2><a name=\"([^\"]+)\""));
        QVERIFY(!chapters.isEmpty());
        const QSet<QString> unlisted = chapters - captured(contents, link);
        QVERIFY2(unlisted.isEmpty(), qPrintable(unlisted.values().join(QLatin1Char(' '))));
    }

    void missingDocumentIsReported()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QString out, err;
        const int code = runViewer(dir.filePath(QStringLiteral("missing.hlp")), &out, &err);
        // Greater than 0 rather than unequal to 0, so that the -1 runViewer returns for a crash or
        // a timeout fails here too.
        QVERIFY2(code > 0, qPrintable(err));
        QVERIFY2(out.contains(QLatin1String("Cannot"), Qt::CaseInsensitive), qPrintable(out));
        QVERIFY2(err.contains(QLatin1String("does not exist")), qPrintable(err));
    }

    void placeholderPictureIsSmallJpeg()
    {
        QImageReader reader(QStringLiteral(NO_PICTURE_PATH));
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(image.size(), QSize(320, 240));
        QVERIFY(QFileInfo(QStringLiteral(NO_PICTURE_PATH)).size() < 30 * 1024);
    }
};

QTEST_MAIN(TestHelpViewer)
#include "tst_helpviewer.moc"
