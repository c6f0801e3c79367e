/*
 * Holds the one shared Globals object and resets its values.
 */
#include "globals.h"

namespace catalogue {

void Globals::reset()
{
    *this = Globals();
}

Globals &Globals::instance()
{
    static Globals globals;
    return globals;
}

} // namespace catalogue
