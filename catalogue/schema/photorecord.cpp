#include "photorecord.h"

#include "shared/cataloguecheck.h"

namespace catalogue {

const QStringList &photoColumns()
{
    return shared::spotlogColumns();
}

} // namespace catalogue
