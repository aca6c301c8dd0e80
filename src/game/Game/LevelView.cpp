#include "Game/LevelView.h"

#include "vx/misc/Assert.h"

namespace game
{
namespace
{

CLevelView* s_Instance = nullptr;

} // namespace

CLevelView::CLevelView()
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

void CLevelView::SetPaused(bool pause)
{
    VX_ASSERT(pause || m_PauseCount > 0);
    if (pause)
        ++m_PauseCount;
    else if (m_PauseCount > 0)
        --m_PauseCount;
}

} // namespace game
