#pragma once

#include "jetimportstartup.h"

#include <QString>
#include <functional>

namespace db {
class Database;
}

namespace catalogue {

// Writes a new, empty catalogue file at the path given; throws db::DbError or
// std::exception.
using CatalogueMaker = std::function<void(const QString &path)>;

// The program's start: checks the catalogue file and the lock file, brings an older file up
// to the current version, asks for the password when the file has one, and shows the main
// window through showMainWindow. An old Jet catalogue is offered for import first, its
// progress shown in the window importProgress makes. A first start without a catalogue asks
// what to begin with; an empty one comes from makeEmptyCatalogue.
class modGlobals
{
public:
    explicit modGlobals(std::function<void()> showMainWindow,
                        ImportProgressWindow importProgress = {},
                        CatalogueMaker makeEmptyCatalogue = {});

    // True when the main window was shown and the program goes on running.
    bool Main();

    void ColumnUpgrade();

private:
    // Starts the recovery utility, or says why it could not be started.
    void startRecovery();
    bool makeFirstCatalogue(const QString &path);
    void showLogin();
    [[noreturn]] void endWithError(int number, const QString &description);

    std::function<void()> showMainWindow_;
    ImportProgressWindow importProgress_;
    CatalogueMaker makeEmptyCatalogue_;
    bool mainWindowShown_ = false;
};

} // namespace catalogue
