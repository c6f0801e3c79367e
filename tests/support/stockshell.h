#pragma once

#include <QString>

// The stock `sqlcipher` shell, run on a file: what every other SQLite program sees of it.
struct StockShellRun
{
    bool succeeded = false;
    QString output; // standard output, trimmed
    QString errors;
};
StockShellRun runStockShell(const QString &path, const QString &script);

// The shell's opening lines for a protected file with these key settings.
QString stockShellKey(const QString &password, int cipherPageSize, int kdfIterations);
