#include "Game/UI/ComicsWindow.h"

#include "GameWidgetKinds.h"

#include "../../Common/UI/UiFixture.h"

#include "support/ClipFixture.h"
#include "support/LogCapture.h"
#include "support/RecordingAudioManager.h"
#include "support/ResourceManagerScope.h"
#include "support/gui/FakeGuiHost.h"
#include "support/gui/GuiAssets.h"
#include "support/gui/GuiXml.h"

#include "vx/anim/ClipObject.h"
#include "vx/gui/ButtonWidget.h"
#include "vx/gui/ClipWidget.h"
#include "vx/gui/GuiFactory.h"
#include "vx/gui/InputKeys.h"
#include "vx/gui/PushBehaviour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace game::test
{
namespace
{

using vx::gui::CBaseWidget;

constexpr int32_t kDuration = 8000;
constexpr int32_t kFrame = 10;
// The skip button's middle in the parent: the 400 x 300 window lies centred in the 800 x 600 parent.
constexpr int kSkipX = 200 + 300 + 40;
constexpr int kSkipY = 150 + 240 + 20;

// A 400 x 300 comic of kDuration ms: a panel moving across it and, unless left out, the object "timing"
// without a picture with a stop "time<n>" at each of the times.
std::string Comic(const std::vector<int32_t>& stops, bool withTiming = true)
{
    std::string clip = R"(<Clip x="0" y="0" w="400" h="300">
        <image id="panel" vis="true"><kp t="0" p="0 150" py="-50 -50 50 -50 50 50 -50 50" c="-1" itpl="true"/>
            <kp t=")" + std::to_string(kDuration) +
                       R"(" p="400 150" py="-50 -50 50 -50 50 50 -50 50" c="-1"/></image>)";
    if (withTiming)
    {
        clip += R"(<image id="timing" vis="true"><kp t="0" p="0 0" c="0"/><kp t=")" + std::to_string(kDuration) +
                R"(" p="0 0" c="0"/>)";
        for (size_t i = 0; i < stops.size(); ++i)
            clip += "<kpid k=\"" + std::to_string(stops[i]) + "\" id=\"time" + std::to_string(i) + "\"/>";
        clip += "</image>";
    }
    return clip + "</Clip>";
}

// Comics windows over an 800 x 600 game window on the test's clock, their layout "comics_window" offered
// inline with the comic of the clip given, the sounds recorded.
class ComicsWindow : public CUiFixture
{
protected:
    ComicsWindow()
    {
        vx::test::CGuiXml registersKinds("<widget/>");
        RegisterGameWidgets();
        g_GuiFactory = &m_Factory;
        EXPECT_TRUE(m_Clips.AddClip("comic", Comic({0, 5000, 7000})));
        EXPECT_TRUE(m_Clips.AddClip("comic_without_timing", Comic({}, false)));
        const vx::test::CGuiXml parent(R"(<window id="parent" width="800" height="600"/>)");
        m_Parent->LoadFromXml(parent.Element(), parent.Templates());
        m_Theme = StartTheme();
    }
    ~ComicsWindow() override { g_GuiFactory = nullptr; }

    // The layout with the clip widget "comics" playing the clip (none without an id) and "skip_button".
    void OfferLayout(const char* clip)
    {
        const std::string comics =
            clip ? std::string(R"(<clip_widget id="comics" clip=")") + clip +
                       R"(" x="0" y="0" width="400" height="300" fixed_size="true" abs_pos="true"/>)"
                 : std::string();
        EXPECT_EQ(vx::test::OfferGuiAsset(m_Factory, "gui", R"(<GUI><window id="comics_window" width="400" height="300">)" +
                                                                comics + R"(
                <button_widget id="skip_button" x="300" y="240" width="80" height="40" abs_pos="true"/>
            </window></GUI>)",
                                          "<GUITemplates/>"),
                  vx::res::ResOk);
    }

    // The map's music, playing before the comics open.
    int32_t StartTheme()
    {
        m_Audio.AddSound("theme", 600000.0);
        return m_Audio.PlaySound(vx::IdString("theme"), 0.0f, 100.0f, 0, 0, 0.0f);
    }

    // The comics opened over the parent, its show effect played: from here on it counts the frames.
    vx::misc::CPtr<CComicsWindow> Open(const char* clip = "comic")
    {
        OfferLayout(clip);
        CComicsWindow::Open(*m_Parent);
        const vx::misc::CPtr<CComicsWindow> comics(dynamic_cast<CComicsWindow*>(m_Parent->GetModal().Get()));
        EXPECT_TRUE(comics);
        while (comics && (comics->m_Flags & CBaseWidget::FlagDisabled) && m_Game->GetTotal() < 5000)
            Frame(*m_Parent, kFrame);
        return comics;
    }

    // Frames of the parent until the window has counted the ms or has gone.
    void PlayUntil(const CComicsWindow& comics, int32_t elapsed)
    {
        while (comics.GetElapsed() < elapsed && !(comics.m_Flags & CBaseWidget::FlagDetached))
            Frame(*m_Parent, kFrame);
    }

    // A press and release of the left button at the point of the parent, as the input manager delivers it.
    void Click(int x, int y)
    {
        for (const bool listener : {false, true})
            m_Parent->OnMouseDown({x, y}, 0, 0, listener);
        for (const bool listener : {false, true})
            m_Parent->OnMouseUp({x, y}, 0, 0, listener);
    }

    static int32_t ComicClock(const CComicsWindow& comics)
    {
        const auto* clip = comics.GetWidget<vx::gui::CClipWidget>(CComicsWindow::ClipId);
        return clip ? clip->m_Clip.FindObject(vx::IdString("panel"))->GetClock() : -1;
    }
    static bool SkipShown(const CComicsWindow& comics)
    {
        const auto* skip = comics.GetWidget<vx::gui::CButtonWidget>(CComicsWindow::SkipButtonId);
        return skip && !(skip->m_Flags & (CBaseWidget::FlagHidden | CBaseWidget::FlagDisabled));
    }
    size_t Calls(const std::string& text) const
    {
        const std::vector<std::string> calls = m_Audio.CallTexts();
        return static_cast<size_t>(std::count(calls.begin(), calls.end(), text));
    }

    vx::test::CLogCapture m_Log;
    vx::test::CRecordingAudioManager m_Audio{m_Time.Time()};
    vx::test::CResourceManagerScope m_Manager;
    vx::test::CClipFixture m_Clips; // its factory; the windows' clips run on the scoped time system
    vx::test::CFakeGuiHost m_Host;
    vx::gui::CGuiFactory m_Factory;
    vx::misc::CPtr<CWindow> m_Parent = new CWindow();
    int32_t m_Theme = -1;
};

TEST_F(ComicsWindow, OpensCentredOverItsParentWithEverySoundPausedAndFadesIn)
{
    OfferLayout("comic");
    CComicsWindow::Open(*m_Parent);
    const vx::misc::CPtr<CComicsWindow> comics(dynamic_cast<CComicsWindow*>(m_Parent->GetModal().Get()));
    ASSERT_TRUE(comics);
    EXPECT_EQ(comics->GetPosition(), (vx::core::CVector2{200.0f, 150.0f}));
    EXPECT_EQ(m_Audio.PauseCount(m_Theme), 1);
    EXPECT_TRUE(comics->m_Flags & CBaseWidget::FlagDisabled) << "while it fades in";
    for (int frame = 0; frame < 70; ++frame)
        Frame(*m_Parent, kFrame);
    EXPECT_FALSE(comics->m_Flags & (CBaseWidget::FlagDisabled | CBaseWidget::FlagHidden));
    EXPECT_EQ(comics->GetComicDuration(), kDuration);
    EXPECT_TRUE(SkipShown(*comics));
}

struct SSkipCase
{
    int32_t m_PressedAt; // ms counted
    bool m_Jumps;
    int32_t m_Stop; // where the comic goes on from
};

class ComicsSkip : public ComicsWindow, public testing::WithParamInterface<SSkipCase>
{
};

// The stops lie at 0, 5000 and 7000 ms.
TEST_P(ComicsSkip, TakesTheFirstStopAtOrAfterTheTimeCountedAndPlaysOnFromThere)
{
    const SSkipCase& c = GetParam();
    const vx::misc::CPtr<CComicsWindow> comics = Open();
    ASSERT_TRUE(comics);
    PlayUntil(*comics, c.m_PressedAt);
    ASSERT_EQ(comics->GetElapsed(), c.m_PressedAt);
    const int32_t clockBefore = ComicClock(*comics);
    EXPECT_EQ(comics->SkipToNextStop(), c.m_Jumps);
    EXPECT_EQ(comics->GetElapsed(), c.m_Jumps ? c.m_Stop : c.m_PressedAt);
    EXPECT_EQ(ComicClock(*comics), c.m_Jumps ? c.m_Stop : clockBefore);
    for (int frame = 0; frame < 10; ++frame)
        Frame(*m_Parent, kFrame);
    EXPECT_EQ(ComicClock(*comics), (c.m_Jumps ? c.m_Stop : clockBefore) + 100) << "it plays on";
    EXPECT_EQ(comics->GetElapsed(), (c.m_Jumps ? c.m_Stop : c.m_PressedAt) + 100);
}

INSTANTIATE_TEST_SUITE_P(Stops, ComicsSkip,
                         testing::Values(SSkipCase{3000, true, 5000}, SSkipCase{5000, true, 5000},
                                         SSkipCase{6000, true, 7000}, SSkipCase{7500, false, 0}));

TEST_F(ComicsWindow, TheSkipButtonJumpsOnceAndGoes)
{
    const vx::misc::CPtr<CComicsWindow> comics = Open();
    ASSERT_TRUE(comics);
    PlayUntil(*comics, 3000);
    Click(kSkipX, kSkipY);
    EXPECT_EQ(comics->GetElapsed(), 5000);
    EXPECT_EQ(ComicClock(*comics), 5000);
    EXPECT_FALSE(SkipShown(*comics));
    // Where the button was, a second click would have jumped to 7000.
    PlayUntil(*comics, 5500);
    Click(kSkipX, kSkipY);
    EXPECT_EQ(comics->GetElapsed(), 5500);
    EXPECT_EQ(ComicClock(*comics), 5500);
}

struct SCloseCase
{
    const char* m_Name;
    const char* m_Clip;     // null: the layout has no comic
    int32_t m_SkipAt;       // the count at which the skip is pressed; -1: never
    int32_t m_ButtonGoesAt; // the count at which the button goes by itself; -1: it is pressed
    int32_t m_ClosesAt;     // the count of the frame the window closes in
    int32_t m_PlayedAfterSkip; // ms of frames from the skip to the close
};

class ComicsClose : public ComicsWindow, public testing::WithParamInterface<SCloseCase>
{
};

// Frames of 10 ms: the window closes by itself in the first frame whose count passes the comic's duration
// and the delay of 2000 ms, counted on from a stop jumped to. A missing comic lasts -1 ms; a comic without
// stops is not jumped.
TEST_P(ComicsClose, ClosesByItselfOnceTheDelayHasPassedAfterTheComicAndResumesTheSoundsOnce)
{
    const SCloseCase& c = GetParam();
    vx::misc::CPtr<CComicsWindow> comics = Open(c.m_Clip);
    ASSERT_TRUE(comics);
    int32_t buttonGoneAt = -1;
    int32_t playedAfterSkip = -1;
    for (int frame = 0; frame < 2000 && !(comics->m_Flags & CBaseWidget::FlagDetached); ++frame)
    {
        if (playedAfterSkip < 0 && comics->GetElapsed() == c.m_SkipAt)
        {
            comics->OnEvent(vx::gui::CPushBehaviour::EventPressed,
                            comics->GetWidget<vx::gui::CButtonWidget>(CComicsWindow::SkipButtonId));
            playedAfterSkip = 0;
        }
        if (buttonGoneAt < 0 && !SkipShown(*comics))
            buttonGoneAt = comics->GetElapsed();
        Frame(*m_Parent, kFrame);
        if (playedAfterSkip >= 0)
            playedAfterSkip += kFrame;
        if (buttonGoneAt < 0 && !SkipShown(*comics))
            buttonGoneAt = comics->GetElapsed();
        if (!(comics->m_Flags & CBaseWidget::FlagDetached))
        {
            ASSERT_EQ(m_Audio.PauseCount(m_Theme), 1) << "paused while it shows, at " << comics->GetElapsed();
        }
    }
    if (c.m_ButtonGoesAt >= 0)
    {
        EXPECT_EQ(buttonGoneAt, c.m_ButtonGoesAt);
    }
    EXPECT_TRUE(comics->m_Flags & CBaseWidget::FlagDetached);
    EXPECT_EQ(comics->GetElapsed(), c.m_ClosesAt);
    EXPECT_EQ(playedAfterSkip, c.m_PlayedAfterSkip);
    EXPECT_TRUE(comics->m_Flags & CBaseWidget::FlagHidden);
    EXPECT_EQ(m_Audio.PauseCount(m_Theme), 0);
    Frame(*m_Parent, kFrame);
    EXPECT_FALSE(m_Parent->GetModal()) << "the parent has dropped it";
    comics = nullptr;
    EXPECT_EQ(Calls("PauseAll false"), 1u) << "not again when it is destroyed";
    EXPECT_EQ(m_Audio.PauseCount(m_Theme), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Comics, ComicsClose,
    testing::Values(SCloseCase{"Untouched", "comic", -1, kDuration + kFrame, kDuration + 2000 + kFrame, -1},
                    SCloseCase{"SkippedAt3000", "comic", 3000, -1, kDuration + 2000 + kFrame,
                               kDuration + 2000 + kFrame - 5000},
                    SCloseCase{"WithoutAComic", nullptr, -1, kFrame, 2000, -1},
                    SCloseCase{"WithoutStops", "comic_without_timing", 3000, -1, kDuration + 2000 + kFrame,
                               kDuration + 2000 + kFrame - 3000}),
    [](const testing::TestParamInfo<SCloseCase>& info) { return std::string(info.param.m_Name); });

TEST_F(ComicsWindow, EscapeTakesTheComicsAwayAndGivesTheParentItsSoundsBack)
{
    vx::misc::CPtr<CComicsWindow> comics = Open();
    ASSERT_TRUE(comics);
    PlayUntil(*comics, 1000);
    EXPECT_EQ(m_Audio.PauseCount(m_Theme), 1);
    EXPECT_TRUE(comics->OnKeyDown(vx::gui::KeyEscape, 0, 0, false));
    Frame(*m_Parent, kFrame);
    EXPECT_FALSE(m_Parent->GetModal());
    comics = nullptr;
    EXPECT_EQ(m_Audio.PauseCount(m_Theme), 0) << "the map's music plays on";
    EXPECT_EQ(Calls("PauseAll true"), 1u);
    EXPECT_EQ(Calls("PauseAll false"), 1u);
}

TEST_F(ComicsWindow, WithoutStopsTheSkipButtonOnlyGoes)
{
    const vx::misc::CPtr<CComicsWindow> comics = Open("comic_without_timing");
    ASSERT_TRUE(comics);
    PlayUntil(*comics, 3000);
    const int32_t clock = ComicClock(*comics);
    Click(kSkipX, kSkipY);
    EXPECT_FALSE(SkipShown(*comics));
    EXPECT_EQ(comics->GetElapsed(), 3000);
    EXPECT_EQ(ComicClock(*comics), clock);
    EXPECT_EQ(m_Log.CountContaining("has no object 'timing'"), 1u);
}

} // namespace
} // namespace game::test
