/*
 * Runs the loading dialog against a small inline layout and clips, mostly frame by frame on a
 * controlled clock. The dialog takes its layout while it is constructed, is shown over a parent
 * window, and marks itself detached once no package it links to is still loading; the parent lets
 * go of it on a later update. A package that never loads is used to hold the dialog open, and it
 * does so just as long as the test keeps a pointer to it. The tests also cover the pulsing
 * wrapper, the timed hints, the logo in both clips and the reload of the layout.
 */
#include "Common/UI/DarkWidget.h"
#include "Common/UI/LayoutWidget.h"
#include "Common/UI/LoadingDialog.h"
#include "GameWidgetKinds.h"
#include "Misc/GameTimeGroup.h"

#include "UiFixture.h"

#include "support/ClipFixture.h"
#include "support/LogCapture.h"
#include "support/ResTestSupport.h"
#include "support/ResourceManagerScope.h"
#include "support/ScopedApplicationInfo.h"
#include "support/gui/FakeGuiHost.h"
#include "support/gui/GuiAssets.h"
#include "support/gui/GuiXml.h"

#include "vx/anim/ClipViewObject.h"
#include "vx/anim/ImageObject.h"
#include "vx/graphics/Texture.h"
#include "vx/gui/ClipWidget.h"
#include "vx/gui/GuiFactory.h"
#include "vx/gui/InputKeys.h"
#include "vx/gui/LabelWidget.h"
#include "vx/misc/Random.h"
#include "vx/res/Package.h"
#include "vx/res/PackagePrefetchCtx.h"
#include "vx/res/ResourceNames.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace game::test
{
namespace
{

using vx::gui::CBaseWidget;

// A clip of 100 x 50 with an image object that moves from (10, 10) to (90, 40) over a second.
std::string MovingClip(const std::string& objects)
{
    return R"(<Clip x="0" y="0" w="100" h="50">)" + objects + "</Clip>";
}
// The first key point puts the image at (10, 10), the second at (90, 40) after 1000 ms. An image
// still at (10, 10) later on therefore belongs to a clip that is not playing.
std::string MovingImage(const char* id)
{
    return std::string("<image id=\"") + id + R"(" vis="true">
        <kp t="0" p="10 10" py="-5 -5 5 -5 5 5 -5 5" c="-1" itpl="true"/>
        <kp t="1000" p="90 40" py="-5 -5 5 -5 5 5 -5 5" c="-1"/></image>)";
}

// A loading dialog over a game window, its layout "loading_window" offered inline with its clips; hints come
// as their references, since no strings are loaded.
class LoadingDialog : public CUiFixture
{
protected:
    LoadingDialog()
    {
        vx::test::CGuiXml registersKinds("<widget/>");
        RegisterGameWidgets();
        // A dialog reads its layout through this global in its constructor, so it has to be set
        // before a test creates one.
        g_GuiFactory = &m_Factory;
        g_GameTimeGroup = m_Game;
        EXPECT_TRUE(m_Clips.AddClip("menu_logo", MovingClip(MovingImage("logo copy 1"))));
        EXPECT_TRUE(m_Clips.AddClip("loading_back", MovingClip(MovingImage("logo copy 1"))));
        // Here the logo sits one level down, inside a nested clip, while "loading_back" holds it
        // directly. The dialog has to reach it by a different path in each.
        EXPECT_TRUE(m_Clips.AddClip("loading_cloud", MovingClip(MovingImage("puff") + R"(
            <clip id="clip main_menu_anim 1" clip_id="menu_logo" vis="true">
                <kp t="0" p="50 25" py="-50 -25 50 -25 50 25 -50 25" c="-1"/></clip>)")));
        // Has neither the nested clip nor the logo image, for the test in which both are absent.
        EXPECT_TRUE(m_Clips.AddClip("plain", MovingClip(MovingImage("puff"))));
        // The ids are those by which the dialog finds its parts.
        EXPECT_EQ(vx::test::OfferGuiAsset(m_Factory, "gui", R"(<GUI>
            <window id="loading_window" width="600" height="300">
                <clip_widget id="cloud" clip="loading_cloud"/>
                <clip_widget id="back" clip="loading_back"/>
                <label_widget id="progress_message" width="500" height="40"/>
                <label_widget id="loading_message" width="500" height="40"/>
                <layout_widget id="loading_wrapper" width="200" height="40"/>
            </window>
        </GUI>)", "<GUITemplates/>"),
                  vx::res::ResOk);
        // A known size of 800 x 600 lets a test work out where a centred dialog must lie.
        const vx::test::CGuiXml parent(R"(<window id="parent" width="800" height="600"/>)");
        m_Parent->LoadFromXml(parent.Element(), parent.Templates());
    }
    // The factory is a member and is destroyed after this body, so the globals must be cleared
    // here to leave no pointer to it for the next test.
    ~LoadingDialog() override
    {
        g_GameTimeGroup = nullptr;
        g_GuiFactory = nullptr;
    }

    // A package that never loads.
    std::shared_ptr<vx::res::CPackage> StuckPackage() const
    {
        // The caller has to keep the returned pointer. The dialog's prefetch context only links to
        // the package, which is gone as soon as its last holder is.
        return std::make_shared<vx::res::CPackage>(*g_ResourceManager, vx::IdString("Windows"),
                                                   vx::CPathString(u"missing.pkg"));
    }

    static std::u16string Hint(const CLoadingDialog& dialog) { return dialog.m_ProgressMessage->GetText(); }

    // The object must exist and be an image: the search result is dereferenced and cast without a
    // check.
    static vx::anim::CImageObject& Image(const vx::anim::CClip& clip, const char* id)
    {
        return static_cast<vx::anim::CImageObject&>(*clip.FindObject(vx::IdString(id)));
    }

    // Declared ahead of the clips, host and factory, so it is built before them and outlives them.
    vx::test::CResourceManagerScope m_Manager;
    vx::test::CClipFixture m_Clips; // its factory; the dialog's clips run on the scoped time system
    vx::test::CFakeGuiHost m_Host;
    vx::gui::CGuiFactory m_Factory;
    vx::misc::CPtr<CWindow> m_Parent = new CWindow();
};

TEST_F(LoadingDialog, WithoutPackagesItLeavesAtOnceAndItsCallbackOpensTheParentsNextWindow)
{
    const vx::misc::CPtr<CWindow> next = new CWindow();
    // Starts at a value the callback cannot produce here, so reading 0 later proves that it ran.
    // It lives outside the block because the callback runs after the block has ended.
    size_t links = 99;
    {
        // At the end of the block the test gives up its own pointer, and the dialog lives on only
        // through the parent.
        const vx::misc::CPtr<CLoadingDialog> dialog = new CLoadingDialog();
        dialog->m_OnLoaded = [&](const std::shared_ptr<vx::res::CPackagePrefetchCtx>& packages)
        {
            links = packages->GetLinkCount();
            m_Parent->ShowModal(next);
        };
        dialog->ShowModalOver(*m_Parent);
        const vx::core::CVector2& size = dialog->GetSize();
        // Centred over the parent, with half of the space left over on either side.
        EXPECT_EQ(dialog->GetPosition(), (vx::core::CVector2{(800.0f - size.X) / 2.0f, (600.0f - size.Y) / 2.0f}));
    }
    EXPECT_EQ(m_Parent->m_DarkWidget->m_DarkColor.a, CWindow::DimAlpha);
    // The first update finds nothing to wait for and marks the dialog detached, but it is still
    // the parent's modal. By the end of the second it is gone, its callback has run, and the
    // window shown from within that callback has taken its place.
    m_Parent->Update();
    EXPECT_TRUE(m_Parent->GetModal()->m_Flags & CBaseWidget::FlagDetached);
    m_Parent->Update();
    EXPECT_EQ(links, 0u);
    EXPECT_EQ(m_Parent->GetModal().Get(), next.Get());
    EXPECT_EQ(next->GetParentWindow(), m_Parent.Get());
}

TEST_F(LoadingDialog, APackageStillLoadingHoldsItWhileTheWrapperPulsesAndEscapeDoesNothing)
{
    // Kept in a local for the whole test, as the dialog would leave if the package went away.
    const std::shared_ptr<vx::res::CPackage> package = StuckPackage();
    const vx::misc::CPtr<CLoadingDialog> dialog = new CLoadingDialog();
    dialog->m_PrefetchCtx->AddPackage(package);
    dialog->ShowModalOver(*m_Parent);
    // The key counts as handled, so it goes no further, but the dialog stays open, as the checks
    // at the end confirm.
    EXPECT_TRUE(dialog->OnKeyDown(vx::gui::KeyEscape, 0, 0, false));
    // Sampled every quarter second in frames of 10 ms; a step of the sequence may lag a frame or two.
    const int16_t alphas[] = {191, 127, 191, 255, 191, 127, 191, 255};
    // The alpha falls from 255 to 127 in half a second and climbs back in the next, so
    // quarter-second samples pass 191 on the way down and up. It changes by about 2.6 a frame,
    // which makes the tolerance of 8 worth about three frames.
    for (size_t i = 0; i < std::size(alphas); ++i)
    {
        for (int frame = 0; frame < 25; ++frame)
            Frame(*m_Parent, 10);
        EXPECT_NEAR(dialog->m_LoadingWrapper->m_Color.a, alphas[i], 8) << i;
    }
    EXPECT_FALSE(dialog->m_Flags & CBaseWidget::FlagDetached);
    EXPECT_EQ(m_Parent->GetModal().Get(), dialog.Get());
}

// The manager alone hands over one asset a frame; the dialog takes as many as its share of each frame allows,
// so a package of many small assets is in after a frame or two, and the dialog leaves.
TEST_F(LoadingDialog, ItsPackagesLoadManyAssetsAFrameAndItLeavesOnceTheyAreIn)
{
    std::vector<vx::tools::SPackageAsset> assets;
    // All ids are made before a pointer into one is taken, since a growing vector may move its
    // strings and invalidate earlier pointers.
    std::vector<std::string> ids;
    for (int i = 0; i < 40; ++i)
        ids.push_back("asset" + std::to_string(i));
    for (const std::string& id : ids)
        assets.push_back(vx::test::MakeAsset(vx::res::AssetTypeFile, id.c_str(), vx::IdString("level")));
    // The package is registered as a view of these bytes, so they have to stay in place until it
    // is unregistered at the end.
    const std::vector<uint8_t> bytes =
        vx::tools::CPackageWriter::Write(vx::test::MakePackage("level", std::move(assets)));
    vx::IdString id;
    ASSERT_EQ(
        g_ResourceManager->RegisterPackage(
            vx::fs::CFileData{bytes.data(), static_cast<uint32_t>(bytes.size()), vx::fs::FileDataView}, id),
        vx::res::ResOk);
    const std::shared_ptr<vx::res::CPackage> package = g_ResourceManager->FindPackage(id, false);
    ASSERT_NE(package, nullptr);

    bool loaded = false;
    {
        const vx::misc::CPtr<CLoadingDialog> dialog = new CLoadingDialog();
        // Notes the state at the moment of the call, which shows that the callback comes after the
        // loading and not merely after the dialog was shown.
        dialog->m_OnLoaded = [&](const std::shared_ptr<vx::res::CPackagePrefetchCtx>&)
        { loaded = package->GetState() == vx::res::CPackage::PackageStateLoaded; };
        dialog->AddPackage("level").ShowModalOver(*m_Parent);
        // Showing the dialog is enough to start the loading; no frame has run yet.
        EXPECT_EQ(package->GetState(), vx::res::CPackage::PackageStateLoading);
        // At one asset a frame forty would need forty frames, so three suffice only if the dialog
        // loads several in each. The loop stops early once the dialog is marked detached.
        for (int frame = 0; frame < 3 && !(dialog->m_Flags & CBaseWidget::FlagDetached); ++frame)
            Frame(*m_Parent, 16);
        EXPECT_TRUE(dialog->m_Flags & CBaseWidget::FlagDetached) << "three frames for forty small assets";
        // Lets the parent drop the detached dialog, after which it has no modal.
        m_Parent->Update();
    }
    EXPECT_TRUE(loaded);
    EXPECT_EQ(m_Parent->GetModal().Get(), nullptr);
    // Before the bytes it reads go.
    EXPECT_EQ(g_ResourceManager->UnregisterPackage(id), vx::res::ResOk);
}

TEST_F(LoadingDialog, HintsComeInOrderHalfASecondToTwoSecondsApartAndTheLastStays)
{
    // A fixed seed makes the random gaps between hints the same on each run.
    vx::misc::Srand(7);
    const vx::misc::CPtr<CLoadingDialog> dialog = new CLoadingDialog();
    // The package is gone after this line, so the dialog counts as finished. The hints keep coming
    // because the frames are run on the dialog itself and not through a parent that would drop it.
    dialog->m_PrefetchCtx->AddPackage(StuckPackage());
    std::vector<std::u16string> shown;
    std::vector<int32_t> times;
    // Forty seconds in all. Fifteen hints have fourteen gaps of at most 2.01 s, about 28 s, which
    // leaves time to see that the last one stays.
    for (int frame = 0; frame < 4000; ++frame)
    {
        Frame(*dialog, 10);
        // Records changes only, so shown[i] is the hint that appeared at times[i]. A hint
        // returning later would add an entry and fail the comparison.
        if (shown.empty() || shown.back() != Hint(*dialog))
        {
            shown.push_back(Hint(*dialog));
            times.push_back(m_Game->GetTotal());
        }
    }
    // The references are not consecutive: $169 and $172 are not among the hints.
    EXPECT_EQ(shown, (std::vector<std::u16string>{u"$160", u"$161", u"$162", u"$163", u"$164", u"$165", u"$166",
                                                   u"$167", u"$168", u"$170", u"$171", u"$173", u"$174", u"$175",
                                                   u"$176"}));
    for (size_t i = 1; i < times.size(); ++i)
    {
        // The upper bound is two seconds plus one frame of 10 ms, since a change can only be seen
        // at the end of a frame.
        EXPECT_GT(times[i] - times[i - 1], 500) << i;
        EXPECT_LE(times[i] - times[i - 1], 2010) << i;
    }
}

TEST_F(LoadingDialog, ALinkToAPackageGoneMeanwhileIsReportedEachUpdateAndCountsAsLoaded)
{
    vx::test::CLogCapture log;
    const vx::misc::CPtr<CLoadingDialog> dialog = new CLoadingDialog();
    dialog->m_PrefetchCtx->AddPackage(StuckPackage()); // its only holder goes at once
    const std::shared_ptr<vx::res::CPackage> stuck = StuckPackage();
    dialog->m_PrefetchCtx->AddPackage(stuck);
    const char* const report = "One of your objects has link to the package which had been deleted";
    dialog->Update();
    // One update may report the link more than once, so the count after the second is compared
    // with twice this one instead of a fixed number.
    const size_t once = log.CountContaining(report);
    EXPECT_GE(once, 1u);
    dialog->Update();
    // Again at each update; the package still loading holds the dialog.
    EXPECT_EQ(log.CountContaining(report), 2 * once);
    EXPECT_FALSE(dialog->m_Flags & CBaseWidget::FlagDetached);

    // With a dead link and nothing else to wait for, a single update is enough for the dialog to
    // leave.
    const vx::misc::CPtr<CLoadingDialog> alone = new CLoadingDialog();
    alone->m_PrefetchCtx->AddPackage(StuckPackage());
    alone->Update();
    EXPECT_TRUE(alone->m_Flags & CBaseWidget::FlagDetached);
}

TEST_F(LoadingDialog, TheCloudHoldsItsFirstFrameAndBothClipsShowTheLogo)
{
    const vx::misc::CPtr<CLoadingDialog> dialog = new CLoadingDialog();
    dialog->m_PrefetchCtx->AddPackage(StuckPackage());
    ASSERT_NE(dialog->m_Cloud, nullptr);
    ASSERT_NE(dialog->m_Back, nullptr);
    // Half a second, in which the back clip's image travels about halfway to (90, 40) while the
    // cloud's stays where it began.
    for (int frame = 0; frame < 50; ++frame)
        Frame(*dialog, 10);
    EXPECT_EQ(Image(dialog->m_Cloud->m_Clip, "puff").GetPosition(), (vx::core::CVector2{10.0f, 10.0f}));
    EXPECT_NE(Image(dialog->m_Back->m_Clip, "logo copy 1").GetPosition(), (vx::core::CVector2{10.0f, 10.0f}));

    vx::graphics::CTexture logo;
    dialog->ShowLogo(logo);
    // In the cloud the logo is reached through the clip object that shows the nested clip. Its
    // texture is compared by address, so both clips must use the very texture that was passed in.
    const auto& nested =
        static_cast<const vx::anim::CClipViewObject&>(*dialog->m_Cloud->m_Clip.FindObject(vx::IdString("clip main_menu_anim 1")));
    EXPECT_EQ(Image(nested.GetClip(), "logo copy 1").GetTexture(), &logo);
    EXPECT_EQ(Image(dialog->m_Back->m_Clip, "logo copy 1").GetTexture(), &logo);
}

// The developer's layout reload frees the children: the dialog finds the new ones and shows its hints there.
TEST_F(LoadingDialog, WithDebuggingGReloadsTheLayoutAndTheNextHintShowsInTheNewOne)
{
    // The reload key is tried here with debugging switched on in the application settings.
    const vx::test::CScopedApplicationInfo info("<settings debug=\"1\"/>");
    const std::shared_ptr<vx::res::CPackage> package = StuckPackage();
    const vx::misc::CPtr<CLoadingDialog> dialog = new CLoadingDialog();
    dialog->m_PrefetchCtx->AddPackage(package);
    dialog->ShowModalOver(*m_Parent);
    Frame(*m_Parent, 10);
    EXPECT_EQ(Hint(*dialog), u"$160");
    // Holding the old label keeps its memory in use, so the new label cannot get the same address
    // and the comparison below means something. It also allows a look at its parent at the end.
    const vx::misc::CPtr<CBaseWidget> old = dialog->m_ProgressMessage;

    EXPECT_TRUE(dialog->OnKeyDown('G', 0, 0, false));
    ASSERT_NE(dialog->m_ProgressMessage, nullptr);
    EXPECT_NE(dialog->m_ProgressMessage, old.Get());
    // The dialog keeps direct pointers to its parts. After a reload each must be what a fresh
    // search by id finds, or the dialog would write to widgets no longer in the layout.
    EXPECT_EQ(dialog->m_ProgressMessage,
              dialog->GetWidget<vx::gui::CLabelWidget>(vx::IdString("progress_message")));
    EXPECT_EQ(dialog->m_Cloud, dialog->GetWidget<vx::gui::CClipWidget>(vx::IdString("cloud")));
    EXPECT_EQ(dialog->m_LoadingWrapper, dialog->GetWidget<CLayoutWidget>(vx::IdString("loading_wrapper")));
    // Two and a half seconds exceed the longest gap of about two, so at least one hint has been
    // set since the reload.
    for (int frame = 0; frame < 250; ++frame)
        Frame(*m_Parent, 10);
    EXPECT_EQ(Hint(*dialog).substr(0, 2), u"$1");
    EXPECT_EQ(old->m_Parent, nullptr) << "the old layout is gone";
}

TEST_F(LoadingDialog, ClipsWithoutTheirLogoObjectsAreLoggedAndLeftAlone)
{
    // The layout of another dialog under the loading dialog's name.
    vx::gui::CGuiFactory factory;
    // The local factory is needed only while the dialog is constructed. It is declared before the
    // dialog and so outlives it, and the global goes back to the fixture's factory right
    // afterwards.
    g_GuiFactory = &factory;
    ASSERT_EQ(vx::test::OfferGuiAsset(factory, "gui", R"(<GUI>
        <window id="loading_window" width="600" height="300">
            <label_widget id="progress_message"/><label_widget id="loading_message"/>
            <layout_widget id="loading_wrapper"/>
            <clip_widget id="cloud" clip="plain"/><clip_widget id="back" clip="plain"/>
        </window></GUI>)", "<GUITemplates/>"),
              vx::res::ResOk);
    const vx::misc::CPtr<CLoadingDialog> dialog = new CLoadingDialog();
    g_GuiFactory = &m_Factory;
    // Opened after the construction, so that only what ShowLogo logs is counted.
    vx::test::CLogCapture log;
    vx::graphics::CTexture logo;
    dialog->ShowLogo(logo);
    // Each clip fails at its own first step: the cloud lacks the nested clip, the back lacks the
    // image. One line each, and the unrelated image gets no texture in their place.
    EXPECT_EQ(log.CountContaining("has no clip object 'clip main_menu_anim 1'"), 1u);
    EXPECT_EQ(log.CountContaining("has no image object 'logo copy 1'"), 1u);
    EXPECT_EQ(Image(dialog->m_Back->m_Clip, "puff").GetTexture(), nullptr);
}

} // namespace
} // namespace game::test
