#include "entryposition.h"

#include "platform/db/recordset.h"

namespace catalogue {

qint64 entriesCounted(const db::Recordset &entries)
{
    const bool typingNew = entries.editMode() == db::Recordset::EditMode::AddNew;
    return entries.recordCount() + (typingNew ? 1 : 0);
}

std::optional<EntryPosition> entryPosition(const db::Recordset &entries)
{
    const qint64 total = entriesCounted(entries);
    if (entries.editMode() == db::Recordset::EditMode::AddNew)
        return EntryPosition{total, total};
    if (entries.absolutePosition() < 0)
        return std::nullopt;
    return EntryPosition{entries.absolutePosition() + 1, total};
}

} // namespace catalogue
