#pragma once

#include <QString>

#include <functional>

namespace db {
class Database;
}

namespace catalogue {

// The program's start: checks the catalogue file and the lock file, brings an older file up
// to the current columns, asks for the password when the file has one, and shows the main
// window through showMainWindow.
class modGlobals
{
public:
    explicit modGlobals(std::function<void()> showMainWindow);

    // True when the main window was shown and the program goes on running.
    bool Main();

    void ColumnUpgrade();

private:
    void runColumnChecks(db::Database &database);
    void showLogin();
    [[noreturn]] void endWithError(int number, const QString &description);

    std::function<void()> showMainWindow_;
    bool mainWindowShown_ = false;
};

} // namespace catalogue
