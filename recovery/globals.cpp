/*
 * Creates the shared values on first use and finds the catalogue's path through ProgramDirectory.
 */
#include "globals.h"

#include "shared/programdirectory.h"

namespace recovery {

Globals &Globals::instance()
{
    static Globals values;
    return values;
}

QString programDatabase()
{
    return shared::ProgramDirectory::dataFilePath(DatabaseFileName);
}

} // namespace recovery
