// The farm's configuration ("config") from any bytes, read as the farm objects read it in a level: the
// well takes each of its four levels from "well" and lays out its price label from "well_label".
#include "FuzzTarget.h"

#include "support/ScopedApplicationInfo.h"

#include "Game/service/Well.h"

#include "qe/Scene.h"

#include <string_view>

namespace
{

// The well of an empty scene through its levels, the last one twice, and up once more.
void ReadWellConfig()
{
    qe::CScene scene;
    game::CWell well(scene);
    well.InitHud();
    for (int level = game::CWell::FirstLevel; level <= game::CWell::LastLevel; ++level)
        well.SetUpgradeLevel(level);
    well.SetUpgradeLevel(game::CWell::LastLevel);
    well.DoUpgrade();
    (void)well.TakeWater();
    well.SyncAutoAnimation();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vx::test::CScopedApplicationInfo info("<settings/>");
    if (!info.Merge(std::string_view(reinterpret_cast<const char*>(data), size)))
        return 0;
    ReadWellConfig();
    return 0;
}
