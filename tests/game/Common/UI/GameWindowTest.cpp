/*
 * Opens game windows from inline layouts and follows what they do to each other and to the world
 * around them: dimming, hiding, music, pausing, overlays, award messages and closing effects. The
 * fixture stands in for the screen and the audio, and collects the opened and closed events of the
 * UI hub as text, so a test can compare their order. A dialog is dropped by setting its detached
 * flag, and its parent reacts only at its own next Update. Several of the things touched are
 * global, so they are put back when a test ends.
 */
#include "Awards/AwardMessage.h"
#include "Common/UI/DarkWidget.h"
#include "Common/UI/Window.h"
#include "Common/UI/WindowOverlays.h"
#include "Core/GameEvents.h"
#include "Core/UiEvents.h"
#include "Core/RunningLevel.h"
#include "Misc/CheatEngine.h"

#include "UiFixture.h"

#include "support/LogCapture.h"
#include "support/RecordingAudioManager.h"
#include "support/ResourceManagerScope.h"
#include "support/ScopedApplicationInfo.h"
#include "support/gui/FakeGuiHost.h"
#include "support/gui/GuiXml.h"
#include "support/gui/ProbeWidget.h"

#include "vx/gui/ButtonWidget.h"
#include "vx/gui/ClipWidget.h"
#include "vx/gui/ImageWidget.h"
#include "vx/gui/InputKeys.h"
#include "vx/gui/LabelWidget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace game::test
{
namespace
{

using vx::core::CVector2;
using vx::gui::CBaseWidget;
using Log = std::vector<std::string>;

// A game window whose layout is an inline element, loaded by its Setup as every window class does.
class CTestWindow final : public CWindow
{
public:
    explicit CTestWindow(std::string element, std::string templates = "<GUITemplates/>")
        : m_Element(std::move(element)), m_Templates(std::move(templates))
    {
        // The class is final and both strings are already set, so this virtual call in the
        // constructor safely reaches the Setup below.
        Setup();
    }

    void Setup() override
    {
        const vx::test::CGuiXml xml(m_Element, m_Templates);
        LoadFromXml(xml.Element(), xml.Templates());
        // The base Setup comes last, when the widgets and attributes of the layout are already
        // loaded.
        CWindow::Setup();
    }

private:
    // The strings are kept after construction because a reload builds the same layout from them
    // again.
    std::string m_Element;
    std::string m_Templates;
};

using WindowPtr = vx::misc::CPtr<CTestWindow>;

// An overlay of the test: a plain widget of the window's size, named after its maker.
template <const char* Name> vx::misc::CPtr<vx::gui::CWidget> MakeOverlay(const CVector2& windowSize)
{
    // The name is a template argument, so each name yields a plain function of its own whose
    // address can be installed without a capture.
    const vx::misc::CPtr<vx::gui::CWidget> overlay = new vx::gui::CWidget(vx::IdString(Name));
    overlay->SetSize(windowSize.X, windowSize.Y);
    return overlay;
}

// A running level that only counts its pauses.
class CPausedLevel final : public IRunningLevel
{
public:
    // From here on this is the running level, and a window made later with pause_game finds it.
    CPausedLevel() { MakeRunning(); }

    // A count rather than a flag, so a test can tell a second pause, or a missing release, from
    // the right balance.
    void SetPaused(bool pause) override { m_PauseCount += pause ? 1 : -1; }
    void StartAction(const qe::actions::ActionPtr&, qe::actions::CompletionFunction, void*) override {}
    vx::core::CTimeGroup* GetLevelClock() const override { return nullptr; }
    int GetPauseCount() const { return m_PauseCount; }

private:
    int m_PauseCount = 0;
};

// These must be arrays at namespace scope: a string literal cannot be the argument of a const
// char* template parameter.
constexpr char s_Hints[] = "hints";
constexpr char s_Bubble[] = "bubble";

class GameWindow : public CUiFixture
{
protected:
    GameWindow()
    {
        // Makes probe_widget known as an element, since several layouts below contain one.
        vx::test::RegisterProbeKind();
        m_Host.m_ScreenSize = {2732.0f, 1536.0f};
        m_Audio.AddSound("m1", 60000.0);
        m_Audio.AddSound("m2", 60000.0);
        CUiEvents& events = CGameEvents::Instance().GetUiEvents();
        // The hub is a singleton that outlives the fixture, and the handlers capture this. The
        // destructor must therefore unsubscribe them, or a window of a later test would call into
        // a dead fixture.
        events.WindowOpened.Subscribe(this, [this](CWindow* window) { Note("opened", window); });
        events.WindowClosed.Subscribe(this, [this](CWindow* window) { Note("closed", window); });
    }
    ~GameWindow() override
    {
        CGameEvents::Instance().UnsubscribeAll(this);
        // Installed overlays are global too; left in place they would turn up in the windows of
        // the next test.
        CWindowOverlays::Install({});
    }

    void Note(const char* what, const CWindow* window)
    {
        m_Hub.push_back(std::string(what) + " " + std::string(window->GetId().Text()));
    }

    static WindowPtr Make(const std::string& id, const std::string& attributes = "", const std::string& body = "")
    {
        return new CTestWindow("<window id=\"" + id + "\" width=\"400\" height=\"300\" " + attributes + ">" +
                               body + "</window>");
    }

    // The information in place goes first: each one gives back the one it replaced.
    void DebugOn()
    {
        m_Info.reset();
        m_Info = std::make_unique<vx::test::CScopedApplicationInfo>("<settings debug=\"1\"/>");
    }

    // Each window owns the dark widget that covers it, so a dialog's dimming is read from its
    // parent and not from the dialog.
    static int16_t Dimness(const CWindow& window) { return window.m_DarkWidget->m_DarkColor.a; }

    std::vector<std::string> LiveSounds() const
    {
        std::vector<std::string> names;
        for (const int32_t id : m_Audio.LiveIds())
            names.push_back(m_Audio.LiveName(id));
        return names;
    }

    vx::test::CResourceManagerScope m_Manager;
    vx::test::CFakeGuiHost m_Host;
    vx::test::CRecordingAudioManager m_Audio{m_Time.Time()};
    std::unique_ptr<vx::test::CScopedApplicationInfo> m_Info =
        std::make_unique<vx::test::CScopedApplicationInfo>("<settings debug=\"0\"/>");
    Log m_Hub;
};

TEST_F(GameWindow, ADroppedDialogIsClosedThenItsParentIsOpenAgainAndUndimmed)
{
    const WindowPtr a = Make("A");
    a->ShowModal(Make("D"));
    // A was never opened in its own right, so only D is reported. A gets its event later, when it
    // is back in front.
    EXPECT_EQ(m_Hub, (Log{"opened D"}));
    EXPECT_EQ(Dimness(*a), CWindow::DimAlpha);

    // The flag alone changes nothing for A. The Update that follows removes the dialog, reports it
    // closed, and only then reports A open and clears the dimming.
    a->GetModal()->SetFlags(CBaseWidget::FlagDetached);
    a->Update();
    EXPECT_EQ(m_Hub, (Log{"opened D", "closed D", "opened A"}));
    EXPECT_EQ(a->GetModal().Get(), nullptr);
    EXPECT_EQ(Dimness(*a), 0);
}

TEST_F(GameWindow, OnlyAnExplicitFalseKeepsTheParentUndimmed)
{
    const std::pair<const char*, int16_t> cases[] = {
        {"", CWindow::DimAlpha}, {"darken_parent=\"true\"", CWindow::DimAlpha}, {"darken_parent=\"false\"", 0}};
    for (const auto& [attributes, dimness] : cases)
    {
        const WindowPtr a = Make("A");
        a->ShowModal(Make("D", attributes));
        EXPECT_EQ(Dimness(*a), dimness) << attributes;
    }
}

TEST_F(GameWindow, AFullScreenWindowHidesItsParentUntilItDiesAndCentresItsBackground)
{
    // The screen has to be narrowed before D is made, because the full-screen window takes its
    // size from it.
    m_Host.m_ScreenSize = {2048.0f, 1536.0f};
    const WindowPtr a = Make("A");
    a->ShowModal(Make("D", "fullscreen=\"true\"", "<probe_widget id=\"back\" abs_pos=\"true\"/>"));
    const vx::misc::CPtr<vx::gui::CWindow> d = a->GetModal();
    EXPECT_EQ(d->GetSize(), (CVector2{2048.0f, 1536.0f}));
    const vx::misc::CPtr<vx::gui::CWidget> back = d->FindChild(vx::IdString("back"), true);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetSize(), (CVector2{2732.0f, 1536.0f}));
    // The background keeps the full 2732 width and is centred on the narrower screen: (2048 -
    // 2732) / 2 = -342, so both sides are cut equally.
    EXPECT_EQ(back->GetPosition(), (CVector2{-342.0f, 0.0f}));
    EXPECT_TRUE(a->m_Flags & CBaseWidget::FlagHidden);
}

TEST_F(GameWindow, AFullScreenWindowDroppedForGoodShowsItsParentAgain)
{
    const WindowPtr a = Make("A");
    a->ShowModal(Make("D", "fullscreen=\"true\""));
    EXPECT_TRUE(a->m_Flags & CBaseWidget::FlagHidden);
    a->GetModal()->SetFlags(CBaseWidget::FlagDetached);
    a->Update();
    EXPECT_FALSE(a->m_Flags & CBaseWidget::FlagHidden);
}

TEST_F(GameWindow, MusicPassesDownTheChainAndComesBackWhenTheDialogDies)
{
    const WindowPtr a = Make("A", "music=\"m1\"");
    a->Open();
    EXPECT_EQ(LiveSounds(), (std::vector<std::string>{"m1"}));
    const WindowPtr b = Make("B");
    a->ShowModal(b);
    // B names no music, so the m1 of A simply plays on.
    EXPECT_EQ(LiveSounds(), (std::vector<std::string>{"m1"}));
    b->ShowModal(Make("C", "music=\"m2\""));
    EXPECT_EQ(LiveSounds(), (std::vector<std::string>{"m2"}));
    b->GetModal()->SetFlags(CBaseWidget::FlagDetached);
    // B has no music of its own to return to, so the m1 that comes back is that of A, two windows
    // up the chain.
    b->Update();
    EXPECT_EQ(LiveSounds(), (std::vector<std::string>{"m1"}));
    // One start when A opened and one when C died. A third would mean that opening B had restarted
    // the music.
    EXPECT_EQ(m_Audio.CallsStartingWith("PlaySound m1").size(), 2u);
}

TEST_F(GameWindow, AFullScreenWindowWithMusicHeldElsewhereGivesItsParentBackVisibilityAndMusicWhenDropped)
{
    const WindowPtr a = Make("A", "music=\"m1\"");
    a->Open();
    // This pointer keeps the dialog alive after it is dropped, so the parent must recover at the
    // drop itself and not when the dialog is destroyed.
    const WindowPtr held = Make("D", "fullscreen=\"true\" music=\"m2\"");
    a->ShowModal(held);
    EXPECT_TRUE(a->m_Flags & CBaseWidget::FlagHidden);
    EXPECT_EQ(LiveSounds(), (std::vector<std::string>{"m2"}));
    held->SetFlags(CBaseWidget::FlagDetached);
    a->Update();
    EXPECT_EQ(a->GetModal().Get(), nullptr);
    // The surviving dialog must let go of its former parent, or it could still act on it later.
    EXPECT_EQ(held->GetParentWindow(), nullptr);
    EXPECT_FALSE(a->m_Flags & CBaseWidget::FlagHidden);
    EXPECT_EQ(LiveSounds(), (std::vector<std::string>{"m1"}));
}

TEST_F(GameWindow, ALevelStaysPausedOnceWhileThePausingWindowLivesAlsoAfterAReload)
{
    DebugOn();
    {
        const WindowPtr outside = Make("outside", "pause_game=\"true\"");
        // No level is running yet, so there is nothing to pause, and the window must not remember
        // a pause that it would later take back.
        EXPECT_FALSE(outside->m_PauseGame);
    }
    // Declared outside the inner scope, so the level outlives the window that has to release it.
    CPausedLevel level;
    {
        const WindowPtr window = Make("W", "pause_game=\"true\"");
        EXPECT_EQ(level.GetPauseCount(), 1);
        EXPECT_TRUE(window->OnKeyDown('G', 0, 0, false));
        // The reload reads pause_game a second time; a count of 2 here would leave the level
        // paused after the window is gone.
        EXPECT_EQ(level.GetPauseCount(), 1);
    }
    EXPECT_EQ(level.GetPauseCount(), 0);
}

TEST_F(GameWindow, WithoutDebuggingOnlyEscapeIsAnswered)
{
    const WindowPtr window = Make("W");
    EXPECT_FALSE(window->OnKeyDown('G', 0, 0, false));
    EXPECT_FALSE(window->OnKeyDown('P', 0, 0, false));
    EXPECT_FALSE(window->m_Flags & CBaseWidget::FlagDetached);
    // Escape only marks the window as detached; the window itself is still there to be checked.
    EXPECT_TRUE(window->OnKeyDown(vx::gui::KeyEscape, 0, 0, false));
    EXPECT_TRUE(window->m_Flags & CBaseWidget::FlagDetached);
}

TEST_F(GameWindow, WithDebuggingGReloadsTheLayoutAndOtherKeysReachTheCheats)
{
    DebugOn();
    const WindowPtr window = Make("W", "", "<probe_widget id=\"panel\"/>");
    EXPECT_TRUE(CAwardMessage::ShowIn(*window, CAward()));
    // The reload replaces this widget, so the old pointer may only be compared afterwards, not
    // followed.
    const CDarkWidget* oldDark = window->m_DarkWidget;
    EXPECT_TRUE(window->OnKeyDown('G', 0, 0, false));
    EXPECT_NE(window->m_DarkWidget, nullptr);
    EXPECT_NE(window->m_DarkWidget, oldDark);
    // The reload drops the children, and the pointer to the award message must be cleared with
    // them or it would dangle.
    EXPECT_EQ(window->m_AwardMessage, nullptr);
    EXPECT_TRUE(window->FindChild(vx::IdString("panel"), true));
    // An update and a draw show that the reloaded window does not still use widgets of the old
    // layout.
    window->Update();
    window->Draw(m_Rendering.Renderer());

    std::vector<std::pair<int, int>> fired;
    CCheatEngine::Instance().SetHandler("game", [&](CCheatEngine::Cheat kind, int32_t value)
                                        { fired.emplace_back(kind, value); });
    // P picks the cheat and the two digits form its number, so 0 and 7 fire it once with the value
    // 7. The window reports each of these keys as not handled all the same.
    for (const uint32_t key : {'P', '0', '7'})
        EXPECT_FALSE(window->OnKeyDown(key, 0, 0, false));
    // The handler refers to the local list, so it must be removed before the test returns. A fatal
    // ASSERT placed above this line would skip the removal.
    CCheatEngine::Instance().RemoveHandler("game");
    EXPECT_EQ(fired, (std::vector<std::pair<int, int>>{{CCheatEngine::CheatDropProduct, 7}}));
}

TEST_F(GameWindow, EachWindowAddsTheInstalledOverlaysOnceInOrderAndAgainAfterAReload)
{
    DebugOn();
    CWindowOverlays::Install({&MakeOverlay<s_Hints>, &MakeOverlay<s_Bubble>});
    const WindowPtr window = Make("W");
    const auto overlays = [&window]
    {
        std::vector<std::string> names;
        // The window has other children too, such as its dark widget, so only the two overlay
        // names are kept.
        for (const vx::misc::CPtr<vx::gui::CWidget>& child : window->m_Children)
        {
            const std::string name(child->GetId().Text());
            if (name == s_Hints || name == s_Bubble)
                names.push_back(name);
        }
        return names;
    };
    // The later overlay lies above the earlier one.
    EXPECT_EQ(overlays(), (std::vector<std::string>{s_Bubble, s_Hints}));
    EXPECT_EQ(window->FindChild(vx::IdString(s_Bubble), false)->GetSize(), (CVector2{400.0f, 300.0f}));

    EXPECT_TRUE(window->OnKeyDown('G', 0, 0, false));
    EXPECT_EQ(overlays(), (std::vector<std::string>{s_Bubble, s_Hints}));

    // The installed makers are read when a window is made, so only the new window N goes without
    // overlays.
    CWindowOverlays::Install({});
    EXPECT_FALSE(Make("N")->FindChild(vx::IdString(s_Hints), false));
}

TEST_F(GameWindow, OneAwardMessageAtATime)
{
    const WindowPtr window = Make("W");
    EXPECT_TRUE(CAwardMessage::ShowIn(*window, CAward()));
    auto* first = dynamic_cast<CAwardMessage*>(window->m_AwardMessage);
    ASSERT_NE(first, nullptr);
    // Counted with the first message in place, so a refused second one must leave the number
    // unchanged.
    const size_t children = window->m_Children.size();
    EXPECT_FALSE(CAwardMessage::ShowIn(*window, CAward()));
    EXPECT_EQ(window->m_AwardMessage, first);
    EXPECT_EQ(window->m_Children.size(), children);

    first->Hide(true);
    // Hiding frees the slot at once, but the widget stays among the children until the next Update
    // removes it. That is why the count is checked only after it.
    EXPECT_EQ(window->m_AwardMessage, nullptr);
    window->Update();
    EXPECT_EQ(window->m_Children.size(), children - 1);
    EXPECT_TRUE(CAwardMessage::ShowIn(*window, CAward()));
    EXPECT_NE(window->m_AwardMessage, nullptr);
}

TEST_F(GameWindow, AParentOfAnotherKindIsReportedAndNotUsed)
{
    vx::test::CLogCapture log;
    // This is the engine's base window and not a game window, so the cast to the game's class
    // fails.
    const vx::misc::CPtr<vx::gui::CWindow> engineWindow = new vx::gui::CWindow();
    const WindowPtr dialog = Make("D", "music=\"m2\"");
    engineWindow->ShowModal(dialog);
    EXPECT_EQ(dialog->GetParentGameWindow(), nullptr);
    // The parent may be asked for more than once along the way, so the number of reports is only
    // bounded from below. The text must match the asserted expression exactly.
    EXPECT_GE(log.CountAssertions("dynamic_cast<CWindow *>(GetParentWindow())"), 1u);
}

TEST_F(GameWindow, HelpersForMissingWidgetsReportAndDoNothing)
{
    vx::test::CLogCapture log;
    const WindowPtr window = Make("W", "", "<probe_widget id=\"panel\"/>");
    window->SetLabelText(vx::IdString("missing"), u"text");
    window->SetLabelNumber(vx::IdString("panel"), 5);
    window->HideWidget(vx::IdString("missing"));
    // Two calls name a widget that does not exist and report the lookup. The number goes to a
    // widget that exists but is no label, so it reports the failed cast instead.
    EXPECT_EQ(log.CountAssertions("widget"), 2u);
    EXPECT_EQ(log.CountAssertions("dynamic_cast<T *>(widget.get())"), 1u);
    // Hiding works on a widget of any kind, so the same panel that was refused as a label is
    // accepted here.
    window->HideWidget(vx::IdString("panel"));
    EXPECT_TRUE(window->FindChild(vx::IdString("panel"), true)->m_Flags & CBaseWidget::FlagHidden);
}

TEST_F(GameWindow, WidgetsAreFoundByIdAsTheirKindAndTheMenuButtonTakesACaption)
{
    const WindowPtr window = new CTestWindow(R"(<window id="W" width="400" height="300">
            <box_widget id="panel">
                <button_widget id="menu_button" button_template="menu" text="Play"/>
                <clip_widget id="cloud"/>
            </box_widget>
            <image_widget id="back"/>
        </window>)",
                                             R"(<GUITemplates>
            <button_template id="menu" label_template="caption"/><label_template id="caption"/>
        </GUITemplates>)");
    const vx::IdString menu("menu_button");
    vx::gui::CButtonWidget* const button = window->GetWidget<vx::gui::CButtonWidget>(menu);
    // The button and the clip sit inside the box, so finding them proves that the search goes
    // below the window's direct children.
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->GetLabel(), nullptr);
    EXPECT_NE(window->GetWidget<vx::gui::CClipWidget>(vx::IdString("cloud")), nullptr);
    EXPECT_NE(window->GetWidget<vx::gui::CImageWidget>(vx::IdString("back")), nullptr);
    window->SetMenuButtonText(u"Quit");
    EXPECT_EQ(button->GetLabel()->GetText(), u"Quit");

    // Started only after the successful lookups, so the counts below belong to the failing ones.
    vx::test::CLogCapture log;
    EXPECT_EQ(window->GetWidget<vx::gui::CClipWidget>(menu), nullptr);
    EXPECT_EQ(log.CountAssertions("dynamic_cast<T *>(widget.get())"), 1u);
    // Without a caption, or without the button, nothing changes.
    Make("B", "", R"(<button_widget id="menu_button"/>)")->SetMenuButtonText(u"Quit");
    Make("N")->SetMenuButtonText(u"Quit");
    // The one report comes from N, where the button is not found. B has the button without a
    // caption, which is passed over in silence.
    EXPECT_EQ(log.CountAssertions("widget"), 1u);
}

TEST_F(GameWindow, TheAppearEffectDisablesTheWindowUntilItEndsAndASecondEffectCancelsIt)
{
    const WindowPtr window = Make("W");
    int shown = 0;
    window->RunEffect(window->CreateShowEffect(nullptr), [&] { ++shown; });
    EXPECT_TRUE(window->m_Flags & CBaseWidget::FlagDisabled);
    // An empty effect closes the window without an animation and takes the place of the appear
    // effect that is still running.
    window->CloseWithEffect(vx::misc::CPtr<CBaseGUIEffect>());
    Frame(*window);
    Frame(*window, 600);
    // The callback of a cancelled effect must not run, even once its time would have passed.
    EXPECT_EQ(shown, 0);
    // The mask leaves out the other flags, such as the disabled one set above, and asks only that
    // the window is both hidden and detached.
    EXPECT_EQ(window->m_Flags & (CBaseWidget::FlagHidden | CBaseWidget::FlagDetached),
              CBaseWidget::FlagHidden | CBaseWidget::FlagDetached);
}

} // namespace
} // namespace game::test
