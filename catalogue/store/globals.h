#pragma once

#include <QDate>
#include <QString>

#include <array>

#include <chrono>
#include <functional>
#include <memory>

namespace db {
class Database;
}

namespace catalogue {

// The values the program's windows share for the whole run.
struct Globals
{
    // Start-up and login
    int UpgradeStarted = 0;
    QString DatabasePath;
    QString ConnectString; // kept in memory only, never shown or written
    std::shared_ptr<db::Database> LoginDatabase;

    // Counters of the main window; text because go-to stores what was typed
    QString CurrentRecordNo;

    // Set while the search screen was opened from the main window
    int SearchFromMainWindow = 0;

    // The answer of the last Yes/No question: "Yes", "No", or empty before the first
    QString Answer;

    // The date last taken from the calendar
    QDate ChosenDate;

    // The eight copied texts between reading an entry and filling the new one
    std::array<QString, 8> CopyBuffer;

    // Said once the main window shows (a lock file of a crashed run was removed, say)
    QString StartupNotice;

    // Waits on a monotonic clock; tests replace it so they never sleep.
    std::function<void(std::chrono::milliseconds)> pause;

    static Globals &instance();
};

inline Globals &globals()
{
    return Globals::instance();
}

} // namespace catalogue
