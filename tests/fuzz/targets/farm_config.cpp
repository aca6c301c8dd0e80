// The farm's configuration from any bytes: the texts between zero bytes are the game configuration "config"
// and the file resource "products" (further parts are left to the elements added below). The products are
// parsed as at start-up and every product they name is made, taken, dropped and thrown on the farm of the
// products' fixture; the depot of that farm loads its "depot" element at every upgrade level and fills its
// shelves; the well takes each of its four levels from "well" and lays out its price label from "well_label".
// The third part is the animals' settings "pets": each kind configures a production animal, a cat and a dog.
#include "FuzzTarget.h"
#include "InputParts.h"

#include "game/Game/FakeLevelWindow.h"
#include "game/Game/GameLevelSources.h"
#include "support/FactoryTestSupport.h"
#include "support/RecordingAudioManager.h"
#include "support/ResourceManagerScope.h"
#include "support/ScopedApplicationInfo.h"
#include "support/ScopedGlobal.h"
#include "support/ScopedTimeSystem.h"
#include "support/TempDir.h"
#include "support/TextFiles.h"
#include "support/gui/FakeGuiHost.h"
#include "support/gui/GuiAssets.h"
#include "support/gui/TestCursorHost.h"

#include "Game/LevelView.h"
#include "Game/TypeSettings.h"
#include "Game/levels/LevelInfo.h"
#include "Game/objects/Product.h"
#include "Game/pets/Cat.h"
#include "Game/pets/Dog.h"
#include "Game/pets/MortalProductionPet.h"
#include "Game/service/Depot.h"
#include "Game/service/Well.h"
#include "SceneObjectKinds.h"
#include "profiles/Profile.h"
#include "profiles/ProfileManager.h"

#include "qe/Scene.h"
#include "vx/core/Settings.h"
#include "vx/core/SettingsGroup.h"
#include "vx/gui/GuiFactory.h"
#include "vx/res/ResourceNames.h"
#include "vx/res/factories/FilesFactory.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace
{

namespace stdfs = std::filesystem;

constexpr const char* s_Level =
    R"(<level Name="1" StartMoney="1000"><Goals><goal Type="1" Val="100"/></Goals></level>)";

// The objects of a fixture scene of tests/fixtures/farm/<name>/scene.xml.
std::string FixtureObjects(const char* name)
{
    const std::string scene = vx::test::ReadTextFile(stdfs::path(VX_FARM_FIXTURES) / name / "scene.xml");
    const size_t open = scene.find("<objects>");
    const size_t close = scene.rfind("</objects>");
    return open != std::string::npos && close != std::string::npos && open < close
               ? scene.substr(open + 9, close - open - 9)
               : std::string();
}

// The level's world, made once and never torn down.
struct SFarm
{
    SFarm()
    {
        vx::test::TestCursors();
        g_GuiFactory = &gui;
        vx::test::OfferGuiAsset(gui, "tips",
                                R"(<GUI><layout_widget id="house_tool_tip" width="200" height="100"/></GUI>)",
                                "<GUITemplates/>");
        game::test::LoadFarmTables();
        game::RegisterSceneObjects();
        definition.Load(*game::test::ParseSettings(s_Level)->FirstChild());
        profiles.SetCurrentProfile(profiles.AddProfile(game::CProfile::Name(u"Fuzzy")));
    }

    vx::test::CScopedTimeSystem time;
    vx::test::CResourceManagerScope resources;
    vx::test::CRecordingAudioManager audio{time.Time()};
    vx::test::CFakeGuiHost host;
    vx::gui::CGuiFactory gui; // the house tips' template
    vx::test::CTempDir dir;
    game::CProfileManager profiles{vx::CPathString(dir.Path().u16string())};
    game::test::CGameLevelSources sources{time.Time(), FixtureObjects("products")};
    mutable game::test::CFakeLevelWindow window;
    game::CLevelInfo definition;
};

// "products" as the product class reads it at start-up.
void LoadProducts(std::string_view document)
{
    vx::res::CFilesFactory files;
    const vx::test::CScopedGlobal<vx::res::CFilesFactory> global(g_FilesFactory, &files);
    (void)files.OnNewResource(vx::test::CFactoryRecord(vx::res::AssetTypeFile, "products", "file.xml").View(),
                              vx::test::ArrayData(std::string(document)));
    game::CProduct::Settings().Clear();
    game::CProduct::LoadSettings();
}

// Every product the settings name, laid, dropped, taken and thrown.
void PlayProducts(qe::CScene& scene)
{
    const vx::core::CSettingsGroup* const products = game::CProduct::Settings().Group();
    if (!products)
        return;
    for (const vx::core::CSettingsGroup::Ptr& element : products->Children())
    {
        const vx::IdString name(std::string_view(element->Name().Text()));
        for (int way = 0; way < 3; ++way)
        {
            game::CProduct* const product =
                game::CProduct::Create(scene, name, {600.0f + 100.0f * way, 900.0f});
            if (!product)
                break;
            if (way == 1)
                product->DropWithParachute(10, 700, 800, 700, 900);
            else
                product->AddToLevel();
            (void)product->FitsDepot();
            if (way == 2)
                product->ThrowAway();
            else
                (void)product->Take();
        }
    }
}

// The depot's "depot" element at every level, with goods stored and shipped.
void PlayDepot(qe::CScene& scene)
{
    game::CDepot* const depot = game::CDepot::Find(scene);
    if (!depot)
        return;
    depot->LoadConfig();
    for (int level = 2; level <= 4; ++level)
    {
        game::CDepotItem item(7 * level);
        item.m_Type = level;
        item.m_Size = 0.5f * static_cast<float>(level);
        item.m_ImageId = vx::IdString("shelf_egg");
        if (depot->AddItem(item))
            depot->ReceiveItem(item);
        depot->SetUpgrade(level);
        depot->RemoveItem(item);
    }
}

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

// Each element of "pets" configures a production animal, a cat and a dog of an empty scene, as a level's
// creation does; the tree is forgotten afterwards.
void ReadPetsConfig(std::string_view text)
{
    auto tree = std::make_shared<vx::core::CSettings>();
    if (!tree->LoadXmlText(text.data(), text.size(), vx::CPathString(u"pets")))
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
            game::CDog dog(scene);
            dog.LoadConfig(*kind);
        }
    }
    game::CPet::Settings().Replace(nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static SFarm* const s_Farm = new SFarm;
    const std::vector<std::string_view> parts = vx::fuzz::SplitAtZeros(data, size, 3);
    vx::test::CScopedApplicationInfo info("<settings/>");
    (void)info.Merge(parts[0]);
    ReadWellConfig();
    if (parts.size() > 2)
        ReadPetsConfig(parts[2]);
    LoadProducts(parts.size() > 1 ? parts[1] : std::string_view());

    std::optional<game::CLevelView> view;
    view.emplace(s_Farm->window, s_Farm->definition);
    view->Activate();
    view->Start();
    view->StartIntro();
    view->BeginPlay();
    if (qe::CScene* const scene = view->GetScene())
    {
        PlayProducts(*scene);
        PlayDepot(*scene);
    }
    for (int frame = 0; frame < 4; ++frame)
    {
        s_Farm->time.Advance(400);
        view->Update();
    }
    view.reset();
    game::CProduct::Settings().Clear();
    return 0;
}
