/*
 * Builds the small farm, string table, type settings and default level on which the goals tests
 * run, and opens the level window over them. The constructor fills process-wide registries and
 * settings, and the destructor empties the settings again so that later tests don't inherit them.
 * A test may replace the default level with DefineLevel, then calls OpenWindow or StartLevel,
 * which read the definition held at that moment. LabelText and IsHidden inspect the resulting
 * widgets, and ExpectNoErrors filters the captured log down to the lines the level screen answers
 * for.
 */
#include "GoalsWindowFixture.h"

#include "Game/GameObjects.h"
#include "Game/GameTypes.h"
#include "Game/TypeSettings.h"
#include "Game/UI/LevelScreenObjects.h"
#include "Game/levels/LevelGoal.h"
#include "Game/objects/Product.h"
#include "Game/pets/Pet.h"
#include "GameWidgetKinds.h"

#include "game/ShippedGui.h"
#include "support/TextFiles.h"
#include "support/gui/GuiAssets.h"
#include "support/gui/TestCursorHost.h"

#include "vx/gui/EngineWidgets.h"
#include "vx/gui/LabelWidget.h"
#include "vx/misc/Random.h"

namespace game::test
{
namespace
{

// A scene prototype: a hidden group of one picture at (x, y).
std::string Prototype(const char* id, const char* ctype, int x, int y, int size)
{
    // For example, the cage's 1200, 900 and 80 become offset="1200 900" and size="80 80".
    return "<group id=\"" + std::string(id) + "\" ctype=\"" + ctype +
           "\" object_flags=\"2\"><image id=\"pic\" " + "offset=\"" + std::to_string(x) + " " +
           std::to_string(y) + "\" size=\"" + std::to_string(size) + " " + std::to_string(size) +
           "\"/></group>";
}

// A grass tile's prototype: its pictures from sparse to full.
std::string GrassTile(const char* id)
{
    // Seven pictures, grass_1 to grass_7, each carrying the same flags as the group around them.
    std::string images;
    for (int look = 1; look <= 7; ++look)
        images += "<image id=\"grass_" + std::to_string(look) + "\" object_flags=\"2\" size=\"60 40\"/>";
    return "<group id=\"" + std::string(id) + "\" ctype=\"pet_food\" object_flags=\"2\">" + images +
           "</group>";
}

// Without grass only the area_produce polygon is left out; the three grass tile prototypes stay in
// the scene either way.
std::string SceneObjects(bool withGrass)
{
    const std::string grass =
        R"(<area id="area_produce" ctype="area_produce"><point offset="200 700"/>)"
        R"(<point offset="2500 700"/><point offset="2500 1400"/><point offset="200 1400"/></area>)";
    return (withGrass ? grass : "") + "<clip id=\"landing_effect\"/>" +
           Prototype("chicken", "production_pet", 500, 900, 50) + Prototype("cat", "cat", 600, 900, 50) +
           Prototype("dog", "dog", 700, 900, 50) + Prototype("bear", "bear", 1000, 900, 80) +
           Prototype("ferret", "ferret", 1100, 900, 60) + Prototype("cage", "cage", 1200, 900, 80) +
           R"(<group id="product" ctype="product" object_flags="2"><image id="egg" size="30 30"/></group>)" +
           Prototype("depot", "depot", 1300, 300, 100) + Prototype("well", "well", 800, 300, 100) +
           Prototype("parachute", "parachute", 0, 0, 40) + GrassTile("grass1") + GrassTile("grass2") +
           GrassTile("grass3");
}

} // namespace

// A widget of that id that is no label also gives "<no label>", so a comparison fails with a
// readable text instead of a null access.
std::u16string LabelText(const vx::gui::CBaseWidget& root, const char* id)
{
    const auto* label =
        dynamic_cast<const vx::gui::CLabelWidget*>(root.FindChild(vx::IdString(id), true).Get());
    return label ? label->GetText() : u"<no label>";
}

// Only the widget's own flag is read: one that is shown inside a hidden parent still counts as
// shown.
bool IsHidden(const vx::gui::CBaseWidget& root, const char* id)
{
    const vx::misc::CPtr<vx::gui::CWidget> widget = root.FindChild(vx::IdString(id), true);
    return !widget || (widget->m_Flags & vx::gui::CBaseWidget::FlagHidden) != 0;
}

// A goal of type t takes its name from 2000 + t and its tip from 3000 + t, so type 29 uses 2029
// and 3029. The descriptors in the constructor refer to the same numbers, and a new goal type
// needs an entry in both places.
const std::map<int32_t, std::u16string> CGoalsWindowFixture::Strings = {
    {180, u"Bonus level %d"}, {1010, u"Level %d"},    {2001, u"Goal 1: %d"}, {2005, u"Goal 5: %d"},
    {2029, u"Goal 29: %d"},   {2032, u"Goal 32: %d"}, {3001, u"Tip 1"},      {3005, u"Tip 5"},
    {3029, u"Tip 29"},        {3032, u"Tip 32"},      {2000, u"Goal 0: %d"}, {3000, u"Tip 0"},
};

CGoalsWindowFixture::CGoalsWindowFixture(bool withGrass)
{
    vx::test::TestCursors();
    RegisterGameObjects();
    RegisterLevelScreenObjects();
    EXPECT_EQ(OfferShippedGui(m_Gui), vx::res::ResOk);
    m_Host.m_ScreenSize = {2732.0f, 1536.0f};
    m_Sources = std::make_unique<CGameLevelSources>(m_Time.Time(), SceneObjects(withGrass));
    m_Types = ParseSettings(R"(<types>
        <pets><chicken type="0"><sale_item type="1000" buy_cost="100"/></chicken>
          <cat type="4"><sale_item type="1004" buy_cost="200"/></cat>
          <dog type="5"><sale_item type="1005" buy_cost="250"/></dog></pets>
        <houses/>
        <products><egg type="1"><depot_item type="1"/></egg></products>
        <Goals>
          <goal type="0" image="farm_coin" name="$2000" tip="$3000"/>
          <goal type="1" image="farm_egg" name="$2001" tip="$3001"/>
          <goal type="5" image="farm_egg" name="$2005" tip="$3005"/>
          <goal type="29" image="farm_coin" name="$2029" tip="$3029"/>
          <goal type="32" image="farm_chicken" name="$2032" tip="$3032"/>
        </Goals></types>)");
    // The first child is the types element itself. Its tree is held by m_Types for as long as the
    // fixture lives.
    const vx::core::CSettingsGroup& types = *m_Types->FirstChild();
    CGameTypes::Instance().Load(types.FindChild(vx::IdString("houses"), false),
                                types.FindChild(vx::IdString("products"), false),
                                types.FindChild(vx::IdString("pets"), false));
    CProduct::Settings().Replace(
        ParseSettings("<products><egg type=\"1\"><depot_item type=\"1\"/></egg></products>"));
    CLevelGoal::LoadDescriptors(types);
    // The level for tests that define none: a single goal of type 32 with target 5.
    DefineLevel("StartMoney=\"250\" SilverTime=\"300\" GoldTime=\"120\"", "<goal Type=\"32\" Val=\"5\"/>");
    // A fixed seed makes the random draws repeat from run to run.
    vx::misc::Srand(3);
}

// The window and its parent go first, while the settings, the GUI factory and the other members
// they were built on still exist; members are destroyed only after this body ends.
CGoalsWindowFixture::~CGoalsWindowFixture()
{
    m_Window = nullptr;
    m_Parent = nullptr;
    CProduct::Settings().Replace(nullptr);
    CPet::Settings().Replace(nullptr);
    // An element without children serves as houses, products and pets alike, replacing the types
    // loaded by the constructor.
    const auto empty = ParseSettings("<none/>");
    CGameTypes::Instance().Load(empty->FirstChild(), empty->FirstChild(), empty->FirstChild());
    g_GuiFactory = nullptr;
}

// Both strings are pasted into the XML unescaped, and the level is always number 1. Call it before
// OpenWindow, which hands the definition to the new window.
void CGoalsWindowFixture::DefineLevel(const std::string& attributes, const std::string& goals)
{
    const auto tree =
        ParseSettings("<level Name=\"1\" " + attributes + "><Goals>" + goals + "</Goals></level>");
    // Starting from a fresh object keeps the goals and attributes of an earlier definition, such
    // as the constructor's default, out of this one.
    m_Level = CLevelInfo();
    m_Level.Load(*tree->FirstChild(), 1);
}

// The returned reference is good until the next call, which drops the window. The fixture keeps
// its own pointer beside the parent's, so a test can go on using m_Window.
CGameWindow& CGoalsWindowFixture::OpenWindow()
{
    // One level window at a time: the one before takes its cheats handler with it.
    m_Window = nullptr;
    m_Parent = nullptr;
    m_Parent = new CWindow();
    m_Window = new CGameWindow(m_Level, nullptr);
    m_Parent->ShowModal(vx::misc::CPtr<vx::gui::CWindow>(m_Window.Get()));
    return *m_Window;
}

void CGoalsWindowFixture::ExpectNoErrors() const
{
    // Matched as substrings of the assertion's text, so "Game/UI/Aim" covers the dialog, the
    // column and the row together.
    static const char* const s_Ours[] = {"Game/UI/Aim", "Game/UI/GoalsTable", "Game/UI/LevelCheats",
                                         "Game/UI/GameWindow", "Common/UI/"};
    for (const vx::test::CLogCapture::Line& line : m_Log.Lines())
    {
        if (line.level < 3)
            continue;
        // GUI and game lines count whatever their text; an assertion counts only if it mentions
        // one of the paths above. Other categories are ignored.
        bool ours = line.category == "gui" || line.category == "game";
        for (const char* file : s_Ours)
            ours = ours || (line.category == "assert" && line.text.find(file) != std::string::npos);
        EXPECT_FALSE(ours) << line.category << ": " << line.text;
    }
}

CGameWindow& CGoalsWindowFixture::StartLevel()
{
    CGameWindow& window = OpenWindow();
    PlayUntilStarted(*m_Parent, window);
    return window;
}

} // namespace game::test
