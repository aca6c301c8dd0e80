#include "Game/LevelView.h"

#include "vx/misc/Assert.h"

namespace game
{
namespace
{

CLevelView* s_Instance = nullptr;

} // namespace

CLevelView::CLevelView(vx::core::CTimeGroup* levelClock) : m_LevelClock(levelClock)
{
    s_Instance = this;
}

CLevelView::~CLevelView()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

CLevelView* CLevelView::Instance()
{
    return s_Instance;
}

vx::core::CTimeGroup* CLevelView::RunningLevelClock()
{
    VX_ASSERT_MSG(s_Instance, u"level view");
    return s_Instance ? s_Instance->m_LevelClock : nullptr;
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

} // namespace game
