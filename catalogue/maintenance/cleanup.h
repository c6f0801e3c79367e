#pragma once

#include <QString>

namespace catalogue {

// Deletes every entry of the catalogue file in one transaction on a connection of its own,
// so a failure or a crash part-way leaves every entry in place. Throws the store's error.
void emptyCatalogue(const QString &databasePath);

} // namespace catalogue
