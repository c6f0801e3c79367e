/*
 * Runs the sqlcipher command-line shell on a file with a given script, and builds the key lines
 * with which a script for a protected file begins.
 */
#include "stockshell.h"

#include <QProcess>
#include <QTest>

StockShellRun runStockShell(const QString &path, const QString &script)
{
    QProcess shell;
    shell.start(QStringLiteral("sqlcipher"), {QStringLiteral("-bail"), path});
    if (!shell.waitForStarted())
        qFatal("the sqlcipher shell cannot be started (Debian package sqlcipher)");
    shell.write(script.toUtf8());
    // Closing the input gives the shell its end of file; without that it would wait for more
    // statements and not exit.
    shell.closeWriteChannel();
    shell.waitForFinished();
    const QString errors = QString::fromUtf8(shell.readAllStandardError()).trimmed();
    return {shell.exitStatus() == QProcess::NormalExit && shell.exitCode() == 0 && errors.isEmpty(),
            QString::fromUtf8(shell.readAllStandardOutput()).trimmed(), errors};
}

QString stockShellKey(const QString &password, int cipherPageSize, int kdfIterations)
{
    return QStringLiteral("PRAGMA key = '%1';\nPRAGMA cipher_page_size = %2;\n"
                          "PRAGMA kdf_iter = %3;\n")
        .arg(password)
        .arg(cipherPageSize)
        .arg(kdfIterations);
}
