// The farm's configuration ("config") from any bytes, read as the farm objects read it in a level: the
// well takes each of its four levels from "well" and lays out its price label from "well_label". The same
// bytes as the animals' settings ("pets") configure a production animal and a cat from every element.
#include "FuzzTarget.h"

#include "support/ScopedApplicationInfo.h"

#include "Game/TypeSettings.h"
#include "Game/pets/Cat.h"
#include "Game/pets/MortalProductionPet.h"
#include "Game/service/Well.h"

#include "qe/Scene.h"
#include "vx/core/Settings.h"
#include "vx/core/SettingsGroup.h"

#include <memory>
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

// Each element of "pets" configures a production animal and a cat of an empty scene, as a level's creation
// does; the tree is forgotten afterwards.
void ReadPetsConfig(const uint8_t* data, size_t size)
{
    auto tree = std::make_shared<vx::core::CSettings>();
    if (!tree->LoadXmlText(reinterpret_cast<const char*>(data), size, vx::CPathString(u"pets")))
        return;
    game::CPet::Settings().Replace(tree);
    if (const vx::core::CSettingsGroup* const pets = game::CPet::Settings().Group())
    {
        qe::CScene scene;
        for (const vx::core::CSettingsGroup* kind = pets->FirstChild(); kind; kind = kind->NextSibling())
        {
            game::CMortalProductionPet animal(scene);
            animal.LoadConfig(*kind);
            animal.ScheduleNextProduction();
            game::CCat cat(scene);
            cat.LoadConfig(*kind);
        }
    }
    game::CPet::Settings().Replace(nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vx::test::CScopedApplicationInfo info("<settings/>");
    ReadPetsConfig(data, size);
    if (!info.Merge(std::string_view(reinterpret_cast<const char*>(data), size)))
        return 0;
    ReadWellConfig();
    return 0;
}
