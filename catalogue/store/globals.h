#pragma once

#include "shared/answer.h"

#include <QString>
#include <array>
#include <memory>

namespace db {
class Database;
}

namespace catalogue {

// The values the program's windows share for the whole run.
struct Globals
{
    // Start-up and login
    bool UpgradeStarted = false;
    QString DatabasePath;
    QString ConnectString; // kept in memory only, never shown or written
    std::shared_ptr<db::Database> LoginDatabase;

    // Set while the search screen was opened from the main window
    bool SearchFromMainWindow = false;

    // The answer of the last Yes/No question
    shared::Answer Answer = shared::Answer::None;

    // The eight copied texts between reading an entry and filling the new one
    std::array<QString, 8> CopyBuffer;

    // Said once the main window shows (a lock file of a crashed run was removed, say)
    QString StartupNotice;

    // Back to the values of a fresh start, for tests.
    void reset();

    static Globals &instance();
};

inline Globals &globals()
{
    return Globals::instance();
}

} // namespace catalogue
