#include "Game/LevelView.h"

#include "Common/UI/Widget.h"
#include "Common/UI/Window.h"
#include "Core/GameEvents.h"
#include "Core/LevelEvents.h"
#include "Game/LevelWindow.h"
#include "Game/levels/LevelInfo.h"
#include "actions/DarkAction.h"

#include "qe/Level.h"
#include "qe/QuestDataFactory.h"
#include "qe/Scene.h"
#include "qe/scripts/LevelScript.h"
#include "vx/core/TimeGroup.h"
#include "vx/misc/Assert.h"
#include "vx/misc/Log.h"

#include <cmath>

namespace game
{
namespace
{

const vx::IdString s_BalanceLabel("balance_label");

// A scale that is not a positive number counts as 1; the first one is reported.
float UsableScale(float scale, bool& reported)
{
    if (std::isfinite(scale) && scale > 0.0f)
        return scale;
    if (!reported)
        VX_LOG("game", vx::misc::LogWarning, "The level scene's scale %f is not usable, 1 is used", double(scale));
    reported = true;
    return 1.0f;
}

} // namespace

CLevelView::CLevelView(ILevelWindow& window, const CLevelInfo& definition)
    : m_LevelInfo(definition), m_Window(window)
{
    if (qe::CQuestDataFactory* factory = qe::GetQuestDataFactory())
        m_Level = factory->CreateLevel("GameLevel", this);
    VX_ASSERT_MSG(m_Level, u"m_Level");
    if (!m_Level)
        return;
    m_Scene = m_Level->GetScene(vx::IdString("GameScene"));
    VX_ASSERT_MSG(m_Scene, u"scene");
    if (qe::scripts::CLevelScript* script = m_Level->GetScript())
        script->Start();
    if (!m_Scene)
        return;
    VX_ASSERT_MSG(!m_Scene->ReadFlag(qe::CScene::FlagChildScene), u"!scene->ReadFlag(qe::CScene::FlagChildScene)");
    m_Scene->m_SortByZ = true;
    m_Scene->Open();
}

CLevelView::~CLevelView()
{
    StopRunning();
    m_Actions.CancelAll();
}

CLevelView* CLevelView::Instance()
{
    return dynamic_cast<CLevelView*>(IRunningLevel::Instance());
}

void CLevelView::Activate()
{
    MakeRunning();
    RunAction(new CDarkAction(m_Window.GetWindow()));
}

void CLevelView::SetPaused(bool pause)
{
    VX_ASSERT(pause || m_PauseCount > 0);
    if (pause)
        ++m_PauseCount;
    else if (m_PauseCount > 0)
        --m_PauseCount;
}

void CLevelView::StartAction(const qe::actions::ActionPtr& action, qe::actions::CompletionFunction function,
                             void* data)
{
    m_Actions.Run(action, function, data, true);
}

vx::core::CTimeGroup* CLevelView::GetLevelClock() const
{
    return m_Level ? &m_Level->GetClock() : nullptr;
}

vx::core::CVector2 CLevelView::ScreenToScene(float x, float y) const
{
    const float scaleX = UsableScale(m_SceneFit.m_ScaleX, m_ScaleReported);
    const float scaleY = UsableScale(m_SceneFit.m_ScaleY, m_ScaleReported);
    return {std::trunc(float(int32_t(x) - m_SceneFit.m_OffsetX) / scaleX),
            std::trunc(float(int32_t(y) - m_SceneFit.m_OffsetY) / scaleY)};
}

vx::core::CVector2 CLevelView::SceneToScreen(float x, float y) const
{
    const float scaleX = UsableScale(m_SceneFit.m_ScaleX, m_ScaleReported);
    const float scaleY = UsableScale(m_SceneFit.m_ScaleY, m_ScaleReported);
    return {std::trunc(float(int32_t(x)) * scaleX + float(m_SceneFit.m_OffsetX)),
            std::trunc(float(int32_t(y)) * scaleY + float(m_SceneFit.m_OffsetY))};
}

void CLevelView::AddCoins(int amount)
{
    VX_ASSERT_MSG(m_Coins + amount >= 0, u"m_Coins + _coins >= 0");
    m_Coins += amount;
    CWindow& window = m_Window.GetWindow();
    window.SetLabelNumber(s_BalanceLabel, m_Coins);
    ArrangeWholeBox(window);
    if (m_Goals.FirstIsMoney())
        AddGoalProgress(0, amount);
    if (amount < 0)
        AddGoalProgress(29, -amount);
    CGameEvents::Instance().GetLevelEvents().BalanceChanged.Raise(m_Coins);
}

void CLevelView::AddGoalProgress(int type, int amount)
{
    if (m_Goals.AddProgress(type, amount))
        m_Window.UpdateGoalsTable();
    CheckWin();
}

void CLevelView::SetGoalValue(int value)
{
    if (m_Goals.SetValue(32, value))
        m_Window.UpdateGoalsTable();
    CheckWin();
}

void CLevelView::RemoveGoalProgress(int type)
{
    if (m_Goals.Remove(type))
        m_Window.UpdateGoalsTable();
}

void CLevelView::WinLevel()
{
    if (m_Won)
        return;
    m_Window.OpenEndLevelDialog();
    m_Won = true;
}

void CLevelView::CheckWin()
{
    if (m_Goals.AllDone())
        WinLevel();
}

} // namespace game
