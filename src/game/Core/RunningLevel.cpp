/*
 * Keeps one unowned pointer to the running level, which the level itself sets and clears.
 */
#include "Core/RunningLevel.h"

#include "vx/misc/Assert.h"

namespace game
{
namespace
{

IRunningLevel* s_Running = nullptr;

} // namespace

IRunningLevel::~IRunningLevel()
{
    StopRunning();
}

void IRunningLevel::MakeRunning()
{
    s_Running = this;
}

void IRunningLevel::StopRunning()
{
    // A level destroyed after another has taken over must not clear the newer one's registration.
    if (s_Running == this)
        s_Running = nullptr;
}

IRunningLevel* IRunningLevel::Instance()
{
    return s_Running;
}

vx::core::CTimeGroup* IRunningLevel::RunningLevelClock()
{
    VX_ASSERT_MSG(s_Running, u"level view");
    return s_Running ? s_Running->GetLevelClock() : nullptr;
}

} // namespace game
