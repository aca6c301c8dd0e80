#include "GameFolderLevels.h"

#include "support/GoldenImage.h"
#include "support/LogCapture.h"
#include "support/RecordingAudioManager.h"
#include "support/ScopedTimeSystem.h"
#include "support/TestGraphics.h"

#include "qe/Level.h"
#include "qe/LevelData.h"
#include "qe/SavableState.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"
#include "qe/objects/ClipObject.h"
#include "qe/objects/GroupObject.h"
#include "qe/scripts/BlockBase.h"
#include "qe/scripts/CheatMarkers.h"
#include "qe/scripts/LevelScript.h"
#include "qe/scripts/SceneScript.h"
#include "vx/fs/FileAccessProviders.h"
#include "vx/fs/GamePackManager.h"
#include "vx/graphics/Renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr uint32_t kWidth = 683; // the sample's 2732 x 1536 at a quarter
constexpr uint32_t kHeight = 384;

class CCountingOwner final : public qe::CSavableState
{
public:
    bool UpdateState() override
    {
        ++m_Updates;
        return true;
    }
    int m_Updates = 0;
};

enum class Form
{
    Xml,      // compiled from data/levels/sample
    Prebuilt, // the game folder's "levels/_b_sample.xml"
};

// The sample level played through its script: the farmyard shown by a scene view at a quarter of its size on
// headless OpenGL, 16 ms frames, clicks handed to the scene's script as the scene's click handler does.
class SamplePlaythrough : public testing::TestWithParam<Form>
{
protected:
    SamplePlaythrough()
    {
        m_Time.Advance(20); // the time system swallows its first 20 ms: frames count from here
        if (GetParam() == Form::Prebuilt)
        {
            m_Folder.Factory().LoadLevels();
            m_Level = m_Folder.Factory().CreateLevel("SampleLevel", &m_Owner);
        }
        else
        {
            vx::fs::CFileAccessProviders::SRoots roots;
            roots.workingDir = vx::CPathString(u"" VX_DATA_SOURCE u"/");
            m_Providers = std::make_unique<vx::fs::CFileAccessProviders>(roots, m_Packs);
            m_Data = std::make_unique<qe::CLevelData>(*m_Providers, m_Time.Time());
            EXPECT_TRUE(m_Data->Load(vx::CPathString(u"levels/sample/level.xml")));
            m_Level = m_Data->CreateLevel(&m_Owner);
        }
    }
    ~SamplePlaythrough() override
    {
        m_View.reset();
        m_Level.reset();
        qe::scripts::ResetCheatFont(); // it goes with this test's fonts
    }

    qe::CScene& Scene() const { return *m_Level->GetScene(vx::IdString("SampleScene")); }
    qe::CSceneObject& Object(const char* id) const { return *Scene().FindObject(vx::IdString(id)); }
    qe::scripts::CLevelScript& Script() const { return *m_Level->GetScript(); }

    bool Click(const char* object, const char* item = "") const
    {
        return Scene().GetScript()->OnClick(Object(object), item);
    }
    void Frames(int64_t ms)
    {
        for (int64_t passed = 0; passed < ms; passed += 16)
        {
            m_Time.Advance(std::min<int64_t>(16, ms - passed));
            m_Level->Update();
            Scene().Update();
            EXPECT_GE(Script().GetRunningCommandCount(), 0);
        }
    }
    // The completion lines since the last call, in order.
    std::vector<std::string> TakeCompletions()
    {
        std::vector<std::string> ids;
        const std::vector<vx::test::CLogCapture::Line> lines = m_Log.Lines();
        for (size_t i = m_Seen; i < lines.size(); ++i)
            if (lines[i].category == "script" && lines[i].text.ends_with("' complete"))
                ids.push_back(lines[i].text.substr(7, lines[i].text.size() - 17));
        m_Seen = lines.size();
        return ids;
    }
    bool Played(const std::string& sound) const
    {
        return !m_Audio.CallsStartingWith("PlaySound " + sound + " ").empty();
    }
    bool IsDone(const char* id) const
    {
        for (const std::unique_ptr<qe::scripts::CBlockBase>& block :
             static_cast<qe::scripts::CSceneScript*>(Scene().GetScript())->GetBlocks())
            if (block->GetId() == id)
                return (block->GetFlags() & qe::scripts::CBlockBase::FlagDone) != 0;
        ADD_FAILURE() << id;
        return false;
    }

    // Steps 1 to 6 of the play-through: from the scene's opening to the open door.
    void PlayToTheOpenDoor()
    {
        // 1: the scene opens ("on_open" sleeps 300 ms), the script starts with the fanfare.
        m_View = std::make_unique<qe::CSceneView>();
        vx::gui::CViewController& controller = m_View->GetController();
        controller.m_ViewSize = {float(kWidth), float(kHeight)};
        controller.SetScale({0.25f, 0.25f});
        controller.SetOffset({1366, 768});
        controller.m_Changed = true;
        m_View->SetScene(&Scene());
        m_View->Update();
        Script().Start();
        EXPECT_TRUE(Played("fanfare"));
        EXPECT_EQ(TakeCompletions(), (std::vector<std::string>{"intro", "blink"}));
        EXPECT_FALSE(Click("door", "key"));

        // 2
        Frames(300);
        EXPECT_EQ(Script().GetRunningCommandCount(), 0);
        EXPECT_EQ(m_Owner.m_Updates, 1);
        EXPECT_EQ(TakeCompletions(), (std::vector<std::string>{"on_open"}));

        // 3: the key before the hen was fed.
        EXPECT_TRUE(Click("door", "key"));
        EXPECT_TRUE(Played("locked"));
        EXPECT_FALSE(IsDone("open_door"));

        // 4
        EXPECT_TRUE(Click("door", "coin"));
        EXPECT_TRUE(Played("coin"));

        // 5: the hen runs over the field.
        EXPECT_TRUE(Click("field"));
        EXPECT_TRUE(static_cast<qe::CClipObject&>(Object("hen")).IsAnimated());
        Frames(992);
        EXPECT_TRUE(TakeCompletions().empty());
        Frames(16);
        EXPECT_EQ(TakeCompletions(), (std::vector<std::string>{"hen_or_ext", "hen_field"}));

        // 6: the key opens the door.
        EXPECT_TRUE(Click("door", "key"));
        Frames(250);
        EXPECT_FLOAT_EQ(Object("door").m_Alpha, 0.5f);
        Frames(250);
        EXPECT_TRUE(Object("door").HasAnyFlag(qe::CSceneObject::FlagHidden));
        const auto& group = static_cast<const qe::CGroupObject&>(Object("doorgrp"));
        EXPECT_FALSE(group.FindChild(vx::IdString("knob"))->HasAnyFlag(qe::CSceneObject::FlagHidden));
        EXPECT_TRUE(Played("reward"));
        EXPECT_EQ(m_Log.CountContaining("Minigame is not registered: 'tiles'"), 1u);
        EXPECT_EQ(TakeCompletions(), (std::vector<std::string>{"reward", "open_door"}));
        EXPECT_TRUE(IsDone("open_door"));
    }

    vx::test::CScopedTimeSystem m_Time;
    vx::test::CTestGraphics m_Graphics{vx::platform::gfx::Backend::Headless, kWidth, kHeight};
    vx::test::CLogCapture m_Log;
    vx::test::CRecordingAudioManager m_Audio{m_Time.Time()};
    game::test::CGameFolderLevels m_Folder;
    vx::fs::CGamePackManager m_Packs;
    std::unique_ptr<vx::fs::CFileAccessProviders> m_Providers;
    std::unique_ptr<qe::CLevelData> m_Data;
    CCountingOwner m_Owner;
    std::unique_ptr<qe::CLevel> m_Level;
    std::unique_ptr<qe::CSceneView> m_View;
    size_t m_Seen = 0;
};

TEST_P(SamplePlaythrough, TheDoorTheHenAndTheFieldReactToClicks)
{
    ASSERT_TRUE(m_Level && m_Level->GetScript());
    PlayToTheOpenDoor();

    // 7: the field is closed once the door is open.
    EXPECT_FALSE(Click("field"));

    // 8: the door group leads to the close-up, which nothing here can open.
    for (size_t attempt = 1; attempt <= 2; ++attempt)
    {
        EXPECT_TRUE(Click("doorgrp"));
        Frames(192);
        EXPECT_EQ(m_Log.CountContaining("Command is not registered: 'open_scene'"), attempt - 1);
        Frames(16);
        EXPECT_EQ(m_Log.CountContaining("Command is not registered: 'open_scene'"), attempt);
    }

    // 9: each tap on the hen loops the cycle.
    for (int tap = 0; tap < 2; ++tap)
    {
        TakeCompletions();
        EXPECT_TRUE(Click("hen")) << tap;
        Frames(16);
        EXPECT_EQ(TakeCompletions(), (std::vector<std::string>{"blink", "tap_hen"})) << tap;
    }

    EXPECT_EQ(m_Log.Count("script", vx::misc::LogError, "block 'ext' complete"), 0u);
}

// After the door has opened, with the developer markers on: the door gone, the knob shown, the markers over
// the door, the door group and the hen, the hen's hovered; a marker click through the view runs its block.
TEST_P(SamplePlaythrough, TheOpenDoorWithItsMarkersMatchesItsGolden)
{
    ASSERT_TRUE(m_Level && m_Level->GetScript());
    ASSERT_TRUE(m_Graphics.HasDevice());
    PlayToTheOpenDoor();
    static_cast<qe::scripts::CSceneScript*>(Scene().GetScript())->GetMarkers().SetEnabled(true);
    const vx::core::CPoint hen = m_View->SceneToScreen(vx::core::CPoint{1300, 1180});
    EXPECT_TRUE(m_View->OnPointerMove(hen, ""));

    vx::graphics::CRenderer renderer;
    renderer.InitGraphics();
    renderer.m_Width = kWidth;
    renderer.m_Height = kHeight;
    ASSERT_TRUE(renderer.BeginFrame());
    m_View->Render(renderer);
    renderer.GetBatcher().EndScene();
    const std::vector<uint8_t> frame = m_Graphics.Gl().CaptureBackBuffer();
    vx::platform::gfx::GlDevice& gl = m_Graphics.Gl();
    EXPECT_TRUE(vx::test::MatchesGolden("sample_script", frame, kWidth, kHeight, gl.GetGlRenderer(),
                                        gl.GetGlVersion()));

    EXPECT_TRUE(m_View->OnCheatMarkerClick(hen));
    Frames(16);
    EXPECT_EQ(TakeCompletions(), (std::vector<std::string>{"blink", "tap_hen"}));
}

INSTANTIATE_TEST_SUITE_P(Forms, SamplePlaythrough, testing::Values(Form::Xml, Form::Prebuilt),
                         [](const testing::TestParamInfo<Form>& info)
                         { return info.param == Form::Xml ? std::string("Xml") : std::string("Prebuilt"); });

} // namespace
