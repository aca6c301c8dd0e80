/*
 * Gives the tests a level window made of a real CWindow, loaded from a small layout in memory,
 * while the calls the level makes of it are only noted down. Most notes are a line in m_Calls with
 * the method's name and its plain arguments, which Take hands over and clears; goal table updates
 * go to a counter instead. Balance and MenuText read the texts back from the widgets themselves,
 * so they show what the level really wrote there.
 */
#include "FakeLevelWindow.h"

#include "Game/LevelGoals.h"

#include "support/gui/GuiXml.h"

#include "vx/gui/ButtonWidget.h"
#include "vx/gui/LabelWidget.h"

#include <utility>

namespace game::test
{
namespace
{

// The buy buttons are 100 wide at steps of 100, so they touch without overlapping: x = 250, y =
// 1450 lies on the pig's button alone.
constexpr const char* s_Layout = R"(<window id="main_game_window" width="2732" height="1536">
        <button_widget id="menu_button" button_template="menu" text="0:00"/>
        <label_widget id="balance_label" x="2400" y="20" width="200" height="60" abs_pos="true"/>
        <button_widget id="buy_chicken_button" x="100" y="1400" width="100" height="100" abs_pos="true"/>
        <button_widget id="buy_pig_button" x="200" y="1400" width="100" height="100" abs_pos="true"/>
        <button_widget id="buy_parrot_button" x="300" y="1400" width="100" height="100" abs_pos="true"/>
        <button_widget id="buy_monkey_button" x="400" y="1400" width="100" height="100" abs_pos="true"/>
        <button_widget id="buy_cat_button" x="500" y="1400" width="100" height="100" abs_pos="true"/>
        <button_widget id="buy_dog_button" x="600" y="1400" width="100" height="100" abs_pos="true"/>
    </window>)";
// The menu button's template names a label template, which gives the button the label that
// MenuText reads.
constexpr const char* s_Templates = R"(<GUITemplates>
        <button_template id="menu" label_template="caption"/><label_template id="caption"/>
    </GUITemplates>)";

// The constructor calls Setup itself, so a new window already has its widgets. The virtual call
// reaches this class's own version, as the object is a CLayoutWindow by then.
class CLayoutWindow final : public CWindow
{
public:
    CLayoutWindow() { Setup(); }

    void Setup() override
    {
        const vx::test::CGuiXml xml(s_Layout, s_Templates);
        // The widgets are loaded first, so the base class's Setup runs on a filled window.
        LoadFromXml(xml.Element(), xml.Templates());
        CWindow::Setup();
    }
};

} // namespace

// m_OwnRendering is declared before m_Window, so the device exists before the window is built and
// outlasts the window's pointer on destruction.
CFakeLevelWindow::CFakeLevelWindow()
    : m_OwnRendering(std::in_place, vx::platform::gfx::Backend::Recording), m_Window(new CLayoutWindow)
{
}

// The rendering is not stored; it only has to exist while the window does, and m_OwnRendering
// stays empty.
CFakeLevelWindow::CFakeLevelWindow(vx::test::CTestRendering& /*rendering*/) : m_Window(new CLayoutWindow) {}

void CFakeLevelWindow::ShowGoldTime(bool show, int seconds)
{
    // A bool is written as 1 or 0, so showing 90 seconds gives "ShowGoldTime 1 90".
    m_Calls.push_back("ShowGoldTime " + std::to_string(show) + " " + std::to_string(seconds));
}

void CFakeLevelWindow::ShowSilverTime(bool show, int seconds)
{
    m_Calls.push_back("ShowSilverTime " + std::to_string(show) + " " + std::to_string(seconds));
}

void CFakeLevelWindow::ShowBronzeTime()
{
    m_Calls.push_back("ShowBronzeTime");
}

void CFakeLevelWindow::FillGoalsTable(const CLevelGoals& goals)
{
    // Only the number of goals is kept, not their contents.
    m_Calls.push_back("FillGoalsTable " + std::to_string(goals.Get().size()));
}

void CFakeLevelWindow::UpdateGoalsTable()
{
    // Take does not reset this counter; a test compares it with an earlier value or clears it.
    ++m_GoalsUpdates;
}

void CFakeLevelWindow::StartSavedLevel()
{
    m_Calls.push_back("StartSavedLevel");
}

void CFakeLevelWindow::OpenStartLevelDialog()
{
    m_Calls.push_back("OpenStartLevelDialog");
}

void CFakeLevelWindow::OpenEndLevelDialog()
{
    m_Calls.push_back("OpenEndLevelDialog");
}

void CFakeLevelWindow::OpenGoalsDialog(int levelNumber, const CLevelGoals& goals)
{
    m_Calls.push_back("OpenGoalsDialog " + std::to_string(levelNumber) + " " +
                      std::to_string(goals.Get().size()));
}

void CFakeLevelWindow::ShowShipmentDialog(CDepot& /*depot*/, CCar& /*truck*/)
{
    m_Calls.push_back("ShowShipmentDialog");
}

void CFakeLevelWindow::ShowPlaneDialog(CAirplane& /*airplane*/)
{
    m_Calls.push_back("ShowPlaneDialog");
}

std::u16string CFakeLevelWindow::Balance() const
{
    // A missing label reads as an empty text, just like a label that was never filled.
    const auto* label = m_Window->GetWidget<vx::gui::CLabelWidget>(vx::IdString("balance_label"));
    return label ? std::u16string(label->GetText()) : u"";
}

std::u16string CFakeLevelWindow::MenuText() const
{
    const auto* button = m_Window->GetWidget<vx::gui::CButtonWidget>(vx::IdString("menu_button"));
    return button && button->GetLabel() ? std::u16string(button->GetLabel()->GetText()) : u"";
}

std::vector<std::string> CFakeLevelWindow::Take()
{
    // The log is left empty, so a second Take right after the first gives nothing.
    return std::exchange(m_Calls, {});
}

} // namespace game::test
