#pragma once

#include "catalogue/schema/jetreadersetup.h"

#include <QWidget>
#include <functional>
#include <memory>

namespace catalogue {

// Makes the window whose progress bar follows an import; the program hands in its splash.
// The import puts a Cancel button ("cmdCancelImport") on it.
using ImportProgressWindow = std::function<std::unique_ptr<QWidget>()>;

// Start-up with an old Jet/Access catalogue as Skyfolio.mdb: asks whether to import it, asks
// for its password when it has one, imports it off the user-interface thread and puts the new
// catalogue in its place. True when Skyfolio.mdb is now a catalogue the start-up can go on
// with; false when the program ends, the old file unchanged.
bool importJetAtStartup(const ImportProgressWindow &progressWindow);

// The first start of an installed program: imports the old program's catalogue at jetPath,
// which stays where it is, unchanged, into a new catalogue at cataloguePath. True when there
// is one now.
bool importJetInto(const QString &jetPath, const QString &cataloguePath,
                   const ImportProgressWindow &progressWindow);

} // namespace catalogue
