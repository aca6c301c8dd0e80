#include "qe/scripts/LevelScript.h"

namespace qe::scripts
{

std::unique_ptr<CLevelScript> CreateLevelScript(const CLevelData& /*data*/, CLevel& /*level*/)
{
    return nullptr;
}

} // namespace qe::scripts
