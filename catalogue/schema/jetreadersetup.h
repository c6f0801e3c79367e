#pragma once

#include "platform/jet/jetreaderprocess.h"

#include <QString>

namespace catalogue {

// The name of the reader program, beside the programs.
inline const QString JetReaderProgramName = QStringLiteral("skyfolio-jetread");

// How the imports read Jet files: the reader program in the program folder, 15 seconds
// without progress before a file counts as damaged; tests and tools set another.
jet::JetReaderSetup jetReaderSetup();
void setJetReaderSetup(const jet::JetReaderSetup &setup);

} // namespace catalogue
