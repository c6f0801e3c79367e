#include "jetreadersetup.h"

#include "shared/programdirectory.h"

#include <optional>

namespace catalogue {
namespace {

std::optional<jet::JetReaderSetup> &chosenReaderSetup()
{
    static std::optional<jet::JetReaderSetup> setup;
    return setup;
}

} // namespace

jet::JetReaderSetup jetReaderSetup()
{
    if (chosenReaderSetup())
        return *chosenReaderSetup();
    jet::JetReaderSetup setup;
    setup.program = shared::ProgramDirectory::programFilePath(JetReaderProgramName);
    return setup;
}

void setJetReaderSetup(const jet::JetReaderSetup &setup)
{
    chosenReaderSetup() = setup;
}

} // namespace catalogue
