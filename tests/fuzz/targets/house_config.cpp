// The houses' configuration from any bytes: the text before the first zero byte is the file resource
// "houses", which the house class parses as at start-up; every level list is read, and a house of each
// element is set up on every place at every level its list has, and one beyond, in a scene of its own.
#include "FuzzTarget.h"
#include "InputParts.h"

#include "support/FactoryTestSupport.h"
#include "support/ResTestSupport.h"
#include "support/ScopedGlobal.h"

#include "Game/TypeSettings.h"
#include "Game/houses/House.h"

#include "qe/Scene.h"
#include "vx/core/SettingsGroup.h"
#include "vx/res/ResourceNames.h"
#include "vx/res/factories/FilesFactory.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const vx::test::CInstalledManager manager;
    const std::vector<std::string_view> parts = vx::fuzz::SplitAtZeros(data, size, 1);
    vx::res::CFilesFactory files;
    const vx::test::CScopedGlobal<vx::res::CFilesFactory> global(g_FilesFactory, &files);
    if (!parts.empty())
        (void)files.OnNewResource(vx::test::CFactoryRecord(vx::res::AssetTypeFile, "houses", "file.xml").View(),
                                  vx::test::ArrayData(std::string(parts[0])));
    game::CHouse::Settings().Clear();
    game::CHouse::LoadSettings();
    const vx::core::CSettingsGroup* const houses = game::CHouse::Settings().Group();
    if (houses)
    {
        for (const vx::core::CSettingsGroup::Ptr& element : houses->Children())
        {
            if (!element)
                continue;
            const std::vector<game::CHouse::SUpgrade> upgrades = game::CHouse::ReadUpgrades(*element);
            const vx::IdString name(std::string_view(element->Name().Text()));
            // A handful of levels at most, so that a long list does not make every input slow.
            const int last = std::min<int>(static_cast<int>(upgrades.size()), 4);
            for (int place = 0; place <= 7; place += 3)
            {
                for (int level = 0; level <= last; ++level)
                {
                    qe::CScene scene;
                    game::CHouse house(scene);
                    house.Setup(name, place, level);
                    (void)house.GetUpgradeButtonName();
                    (void)house.GetProgressBarPoint();
                    house.AddHeat(1.0e9f);
                }
            }
        }
    }
    game::CHouse::Settings().Clear();
    return 0;
}
