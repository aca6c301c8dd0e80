#pragma once

#include <cstdint>
#include <memory>

namespace qe
{
class CLevel;
class CLevelData;
} // namespace qe

namespace qe::scripts
{

// The script runtime of a level. This build runs no scripts: it starts, updates and never has a command
// running.
class CLevelScript
{
public:
    void Start() {}
    void Update() {}
    uint32_t GetRunningCommandCount() const { return 0; }
};

// The level's script from the script section of its data; none while scripts are not built.
std::unique_ptr<CLevelScript> CreateLevelScript(const CLevelData& data, CLevel& level);

} // namespace qe::scripts
