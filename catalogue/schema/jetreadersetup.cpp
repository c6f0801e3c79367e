#include "jetreadersetup.h"

#include "shared/programdirectory.h"

#include <optional>

namespace catalogue {
namespace {

std::optional<db::JetReaderSetup> &chosenReaderSetup()
{
    static std::optional<db::JetReaderSetup> setup;
    return setup;
}

} // namespace

db::JetReaderSetup jetReaderSetup()
{
    if (chosenReaderSetup())
        return *chosenReaderSetup();
    db::JetReaderSetup setup;
    setup.program = shared::ProgramDirectory::programFilePath(JetReaderProgramName);
    return setup;
}

void setJetReaderSetup(const db::JetReaderSetup &setup)
{
    chosenReaderSetup() = setup;
}

} // namespace catalogue
