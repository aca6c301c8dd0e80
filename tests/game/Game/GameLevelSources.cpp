/*
 * Builds the farm level the game tests run on, from XML text alone. FarmSceneObjects gives the
 * markup of the objects, and CGameLevelSources wraps such markup in a level with one scene, loads
 * it and stands its factory in g_QuestDataFactory until it is destroyed. LoadFarmTables prepares
 * the other half, the object classes, type tables and goal descriptors, which are process-wide and
 * stay after the sources are gone. The ids in the markup and in the tables have to agree, as with
 * the mill, the chicken and the egg.
 */
#include "GameLevelSources.h"

#include "Game/GameObjects.h"
#include "Game/GameTypes.h"
#include "Game/TypeSettings.h"
#include "Game/houses/House.h"
#include "Game/levels/LevelGoal.h"
#include "Game/objects/Product.h"
#include "Game/pets/Pet.h"

#include "qe/ObjectRegistry.h"
#include "vx/core/Settings.h"

namespace game::test
{
namespace
{

// A group of the ctype standing over the square of the side at (x, y).
std::string Square(const std::string& id, const std::string& ctype, int x, int y, int side,
                   bool prototype = false)
{
    const auto point = [](int px, int py)
    { return "<point offset=\"" + std::to_string(px) + " " + std::to_string(py) + "\"/>"; };
    // The other names derive from the id: "well" gives the guid G_well and the area well_area with
    // the guid A_well, so ids must differ within a scene. The corners go round the square: for
    // (800, 300) and side 100 they are 800 300, 900 300, 900 400 and 800 400.
    return "<group id=\"" + id + "\" guid=\"G_" + id + "\" ctype=\"" + ctype + "\"" +
           (prototype ? " object_flags=\"2\"" : "") + "><area id=\"" + id + "_area\" guid=\"A_" + id + "\">" +
           point(x, y) + point(x + side, y) + point(x + side, y + side) + point(x, y + side) +
           "</area></group>\n";
}

} // namespace

std::shared_ptr<vx::core::CSettings> ParseSettings(const std::string& text)
{
    auto tree = std::make_shared<vx::core::CSettings>();
    // An XML declaration may stand only at the very start of a document, so the text passed in
    // must not bring its own.
    const std::string xml = "<?xml version=\"1.0\"?>\n" + text;
    tree->LoadXmlText(xml.data(), xml.size(), vx::CPathString(u"fixture"));
    return tree;
}

// The resource scope is the first member, so it is in place before m_Clips is built and goes after
// it; it stays null when a manager is already installed.
CGameLevelSources::CGameLevelSources(vx::core::CTimeSystem& time, const std::string& objects,
                                     const std::string& sceneAttributes)
    : m_Resources(g_ResourceManager ? nullptr : std::make_unique<vx::test::CResourceManagerScope>())
{
    m_Sources.WriteLevel("game", vx::test::LevelXml("GameLevel", "", {"GameScene"}),
                         {{"GameScene", vx::test::SceneXml("GameScene", sceneAttributes, objects)}});
    m_Factory = std::make_unique<qe::CQuestDataFactory>(m_Sources.Providers(), time);
    m_Factory->LoadLevels();
    m_Previous = g_QuestDataFactory;
    // Published last: if loading throws, the destructor does not run, and the global still holds
    // the previous factory. Nested sources must end in reverse order for each to restore the right
    // one.
    g_QuestDataFactory = m_Factory.get();
}

CGameLevelSources::~CGameLevelSources()
{
    // Runs before the members are destroyed, so the global has left m_Factory by the time that
    // factory is deleted.
    g_QuestDataFactory = m_Previous;
}

std::string FarmSceneObjects()
{
    return Square("depot", "depot", 1300, 300, 100) + Square("car", "car", 1900, 1300, 100) +
           Square("well", "well", 800, 300, 100) + Square("airplane", "airplane", 1800, 200, 100) +
           Square("mill", "house", 500, 500, 100, true) +
           R"(<group id="chicken" guid="G_chicken" ctype="production_pet" object_flags="2">)"
           R"(<image id="shadow" guid="I_chicken_shadow" object_flags="2" offset="1300 940" size="50 12"/>)"
           R"(<image id="pic" guid="I_chicken_pic" object_flags="2" offset="1300 900" size="50 50"/></group>)" +
           Square("bear", "bear", 1000, 900, 80, true) + Square("ferret", "ferret", 1100, 900, 60, true) +
           R"(<group id="product" guid="G_product" ctype="product" object_flags="2">)"
           R"(<image id="egg" guid="I_egg" object_flags="2" offset="1315 1015" size="30 30"/></group>)" +
           R"(<area id="probe" guid="Probe" ctype="click_probe"><point offset="100 100"/><point offset="200 100"/>)"
           R"(<point offset="200 200"/><point offset="100 200"/></area>)"
           R"(<area id="area_produce" guid="Meadow" ctype="area_produce"><point offset="200 700"/>)"
           R"(<point offset="2500 700"/><point offset="2500 1400"/><point offset="200 1400"/></area>)";
}

void LoadFarmTables()
{
    RegisterGameObjects();
    // Assigning by key replaces an earlier entry, so loading the tables again for another test
    // does no harm.
    qe::CObjectRegistry::Instance()["click_probe"] =
        [](qe::CScene& scene) -> std::unique_ptr<qe::CSceneObject>
    { return std::make_unique<CClickProbe>(scene); };
    // The counter is static and would otherwise carry clicks over from an earlier test.
    CClickProbe::s_Clicks = 0;
    // The sale item's type is 1000 plus the pet's type, here 1000 + 0; CGameTypes finds a pet's
    // item by that sum.
    CPet::Settings().Replace(
        ParseSettings(R"(<pets><chicken type="0" goal_type="10" shadow_grow_time="0" hungry_value="100" hungry_threshold="30" hungry_speed="0">)"
                      R"(<sale_item type="1000" name="chicken" buy_cost="100"/></chicken></pets>)"));
    CHouse::Settings().Replace(ParseSettings(R"(<houses><mill type="0" product_id="egg" production_type="product" falling_speed="1.5"><raw_materials/><upgrades><upgrade/><upgrade/><upgrade/></upgrades></mill></houses>)"));
    CProduct::Settings().Replace(ParseSettings(R"(<products><egg type="1" name="egg" buy_cost="10">)"
                                               R"(<depot_item type="1" name="egg"/></egg></products>)"));
    CGameTypes::Instance().Load();
    CLevelGoal::LoadDescriptors(
        *ParseSettings(R"(<Goals><goal type="0"/><goal type="10"/><goal type="28"/>)"
                       R"(<goal type="29"/><goal type="31"/><goal type="32"/></Goals>)"));
}

} // namespace game::test
