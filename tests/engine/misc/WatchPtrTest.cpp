/*
 * Watches an object through a pointer that turns null when the object is destroyed. The object
 * carries a liveness member and hands out its token, which is how the watch learns of the end
 * without owning anything.
 */
#include "vx/misc/Liveness.h"
#include "vx/misc/WatchPtr.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

struct SWatched
{
    vx::misc::CLiveness::Token GetLivenessToken() const { return m_Liveness.GetToken(); }

    vx::misc::CLiveness m_Liveness;
};

TEST(WatchPtr, AnswersTheObjectWhileItLivesAndNullOnceItHasGone)
{
    auto object = std::make_unique<SWatched>();
    const vx::misc::CWatchPtr<SWatched> watch(*object);
    EXPECT_EQ(watch.Get(), object.get());
    EXPECT_FALSE(watch.IsGone());
    object.reset();
    EXPECT_EQ(watch.Get(), nullptr);
    EXPECT_TRUE(watch.IsGone());
}

TEST(WatchPtr, AnEmptyWatchIsNullButNeverGone)
{
    // IsGone means that a watched object has died, so null from Get alone does not tell the two
    // cases apart.
    const vx::misc::CWatchPtr<SWatched> watch;
    EXPECT_EQ(watch.Get(), nullptr);
    EXPECT_FALSE(watch.IsGone());
}

TEST(WatchPtr, ACopyOfAnObjectHasALivenessOfItsOwn)
{
    auto original = std::make_unique<SWatched>();
    SWatched copy(*original);
    SWatched assigned;
    const vx::misc::CWatchPtr<SWatched> copyWatch(copy);
    const vx::misc::CWatchPtr<SWatched> assignedWatch(assigned);
    // Neither copying nor assigning may pass on the original's liveness. Otherwise both watches
    // would turn null when the original dies on the next line, although their own objects are
    // still there.
    assigned = *original;
    original.reset();
    EXPECT_EQ(copyWatch.Get(), &copy);
    EXPECT_EQ(assignedWatch.Get(), &assigned);
}

} // namespace
