#include "Game/LevelView.h"

#include "vx/misc/Assert.h"

namespace game
{

CLevelView::CLevelView(vx::core::CTimeGroup* levelClock) : m_LevelClock(levelClock)
{
}

CLevelView* CLevelView::Instance()
{
    return dynamic_cast<CLevelView*>(IRunningLevel::Instance());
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
