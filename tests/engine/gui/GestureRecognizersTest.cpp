/*
 * Checks how a set of recognizers passes on touches and updates: a finished one is skipped until
 * the next press resets it. Two logging recognizers write to one list, so a single comparison
 * covers both who was called and in what order.
 */
#include "vx/gui/gestures/GestureRecognizers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vx::test
{
namespace
{

using namespace vx::gui::gestures;
using Lines = std::vector<std::string>;

class CLoggingRecognizer final : public CBaseGestureRecognizer
{
public:
    CLoggingRecognizer(Lines& log, std::string name) : CBaseGestureRecognizer(std::move(name), 2), m_Log(log)
    {
    }
    void TouchesBegan(const Points&, int32_t time) override { Log("began", time); }
    void TouchesMoved(const Points&, int32_t time) override { Log("moved", time); }
    void TouchesEnded(const Points&, int32_t time) override { Log("ended", time); }
    void Update() override { Log("update", 0); }
    void Reset() override
    {
        // The base reset runs too, so that the finished state is cleared and the press that
        // follows gets through.
        CBaseGestureRecognizer::Reset();
        Log("reset", 0);
    }

private:
    void Log(const char* what, int32_t time)
    {
        m_Log.push_back(m_Name + " " + what + " " + std::to_string(time));
    }
    // Held by reference, so the list must outlive the recognizers.
    Lines& m_Log;
};

TEST(guiGestureRecognizers, FinishedRecognizersGetNothingUntilTheNextPressResetsThem)
{
    Lines log;
    CGestureRecognizers set;
    auto a = std::make_shared<CLoggingRecognizer>(log, "a");
    auto b = std::make_shared<CLoggingRecognizer>(log, "b");
    set.Add(a, nullptr);
    set.Add(b, nullptr);
    // Adding "a" a second time must leave two entries.
    set.Add(a, nullptr);
    ASSERT_EQ(set.GetRecognizers().size(), 2u);

    a->m_State = CBaseGestureRecognizer::StateFailed;
    const std::vector<core::CPoint> contact{{1, 2}};
    set.TouchesMoved(contact, 5);
    set.TouchesEnded(contact, 6);
    set.Update();
    set.TouchesBegan(contact, 7);
    // Only "a" is reset, since "b" had not finished.
    EXPECT_EQ(log, (Lines{"b moved 5", "b ended 6", "b update 0", "a reset 0", "a began 7", "b began 7"}));
}

} // namespace
} // namespace vx::test
