/*
 * Plays a farm level without a screen and writes what happens into one transcript. The constructor
 * installs factories and files, loads the process-wide tables from them, makes a profile and seeds
 * the generator last. Enter builds the window and view; Step, Click, Move and RunUntil then go
 * through Frame, which updates both, gathers the recorded calls, checks the save file and finally
 * advances the clock. Tables and factory pointers are shared by the whole process, so one harness
 * must be gone before the next is made.
 */
#include "FarmHarness.h"

#include "GameLevelSources.h"

#include "Game/GameTypes.h"
#include "Game/TypeSettings.h"
#include "Game/houses/House.h"
#include "Game/levels/LevelGoal.h"
#include "Game/objects/Product.h"
#include "Game/pets/Pet.h"
#include "Misc/GameResources.h"
#include "SceneObjectKinds.h"
#include "profiles/Profile.h"

#include "game/GameFolderLevels.h"

#include "support/FactoryTestSupport.h"
#include "support/TextFiles.h"
#include "support/gui/GuiAssets.h"
#include "support/gui/TestCursorHost.h"

#include "vx/core/Settings.h"
#include "vx/core/TimeGroup.h"
#include "vx/graphics/factories/GraphicsFactory.h"
#include "vx/misc/Log.h"
#include "vx/misc/Random.h"
#include "vx/res/ResourceNames.h"

#include <mutex>
#include <string_view>
#include <system_error>
#include <utility>

namespace game::test
{
namespace
{

constexpr const char* s_Resources[] = {"levels", "goals", "products", "pets", "houses", "shop"};

vx::CPathString PathOf(const std::filesystem::path& path)
{
    return vx::CPathString(path.u16string());
}

std::string Number(float value)
{
    return std::to_string(static_cast<int>(value));
}

} // namespace

// The game's log lines ("game", information and above) as they are written, on any thread, until taken.
class CFarmHarness::CGameLog final : public vx::misc::ILogObserver
{
public:
    CGameLog() { vx::misc::CLog::Instance().AddObserver(this); }
    ~CGameLog() override { vx::misc::CLog::Instance().RemoveObserver(this); }
    CGameLog(const CGameLog&) = delete;
    CGameLog& operator=(const CGameLog&) = delete;

    void OnLogLine(const char* category, int level, std::string_view text) override
    {
        if (level < vx::misc::LogInfo || std::string_view(category) != "game")
            return;
        const std::lock_guard lock(m_Mutex);
        m_Lines.emplace_back(text);
    }

    std::vector<std::string> Take()
    {
        const std::lock_guard lock(m_Mutex);
        // The exchange under the lock leaves an empty list behind, so a line is handed out once
        // even while another thread logs.
        return std::exchange(m_Lines, {});
    }

private:
    std::mutex m_Mutex;
    std::vector<std::string> m_Lines;
};

SFarmContent BuiltFarmContent()
{
    SFarmContent content;
    const std::filesystem::path config = std::filesystem::path(VX_DATA_SOURCE) / "main" / "config";
    for (const char* name : s_Resources)
        content.m_Files[name] = vx::test::ReadXmlBody(config / (std::string(name) + ".xml"));
    content.m_Config = vx::test::ReadXmlBody(config / "config.xml");
    content.m_BuiltGameFolder = true;
    return content;
}

SFarmContent SampleFarmContent()
{
    SFarmContent content = BuiltFarmContent();
    content.m_BuiltGameFolder = false;
    const std::string scene =
        vx::test::ReadTextFile(std::filesystem::path(VX_DATA_SOURCE) / "levels" / "game" / "GameScene.xml");
    const size_t open = scene.find("<objects>");
    const size_t close = scene.rfind("</objects>");
    // The cut runs from the first opening tag to the last closing one, and 9 is the length of the
    // opening tag: with open at 3 and close at 13, one character from position 12 is taken. If a
    // tag is missing, m_SceneObjects stays empty.
    if (open != std::string::npos && close != std::string::npos && open < close)
        content.m_SceneObjects = scene.substr(open + 9, close - open - 9);
    return content;
}

// Members are built in the order the header declares them, not in the order of this list: m_Time
// must stand before m_Sources, which takes it, and m_Dir before m_Profiles, whose folder lies in
// it.
CFarmHarness::CFarmHarness(const SFarmContent& content, uint32_t seed)
    : m_GameLog(std::make_unique<CGameLog>()),
      m_Resources(content.m_BuiltGameFolder ? std::nullopt : std::make_optional<vx::test::CResourceManagerScope>()),
      m_Folder(content.m_BuiltGameFolder ? std::make_unique<CGameFolderLevels>() : nullptr),
      m_Sources(content.m_BuiltGameFolder ? nullptr
                                          : std::make_unique<CGameLevelSources>(m_Time.Time(), content.m_SceneObjects)),
      m_Profiles(PathOf(m_Dir.Path() / "user"))
{
    // The time system's game time starts behind its clock: frames begin once it runs, so that a level
    // clock made later gets every millisecond of every frame.
    for (int i = 0; i < 1000 && m_Time.Time().GetGameTime() == 0; ++i)
        m_Time.Advance(1);
    RegisterSceneObjects();
    if (!g_GraphicsFactory)
    {
        m_Graphics.emplace(m_Time.Time());
        m_GraphicsGlobal.emplace(g_GraphicsFactory, &*m_Graphics);
    }
    if (!g_FontsFactory)
    {
        m_Fonts.emplace();
        m_FontsGlobal.emplace(g_FontsFactory, &*m_Fonts);
    }
    vx::test::TestCursors();
    m_GuiGlobal.emplace(g_GuiFactory, &m_Gui);
    // A refusal here, as in the steps below, does not stop the set-up; it becomes a transcript
    // line. No view exists yet, so such a line carries the clock value -1.
    if (vx::test::OfferGuiAsset(m_Gui, "tips", R"(<GUI><layout_widget id="house_tool_tip" width="200" height="100"/></GUI>)",
                                "<GUITemplates/>") != vx::res::ResOk)
        AddLine("harness", "the house tips' layout was not taken");
    m_FilesGlobal.emplace(g_FilesFactory, &m_Files);
    for (const auto& [name, document] : content.m_Files)
        AddFile(name, document);
    // Without a catalogue of its own the farm sells what the game sells.
    if (!content.m_Files.contains("shop"))
        AddFile("shop", vx::test::ReadXmlBody(std::filesystem::path(VX_DATA_SOURCE) / "main" / "config" / "shop.xml"));
    if (!m_Info.Merge(content.m_Config))
        AddLine("harness", "the configuration did not merge");
    if (m_Folder)
        m_Folder->Factory().LoadLevels();
    LoadTables();

    // The profile draws its uid before the generator is seeded.
    CProfile* profile = m_Profiles.AddProfile(CProfile::Name(u"Farmer"));
    m_Profiles.SetCurrentProfile(profile);
    if (profile && content.m_FillShop)
        content.m_FillShop(profile->GetShop());
    // Saved once, the profile has its folder, where its level files go.
    m_Profiles.SaveSettings();
    // Seeding comes last so that draws made during set-up do not shift the sequence the level
    // sees.
    vx::misc::Srand(seed);
}

// The view goes before the window it was built on, and the window before its rendering.
// ResetTables runs while m_Levels is still alive, because CGameTypes is bound to its address until
// then.
CFarmHarness::~CFarmHarness()
{
    m_View.reset();
    DropWindow();
    // The rendering installs its graphics factory and clears the pointer when it goes, which would lose
    // the game folder's factory: that one comes back once the rendering is gone.
    if (m_Rendering)
    {
        m_Rendering.reset();
        g_GraphicsFactory = m_FactoryBefore;
    }
    ResetTables();
}

void CFarmHarness::MakeWindow()
{
    DropWindow();
    if (!m_Rendering)
    {
        // The pointer must be saved before the rendering is built, since that replaces it. Later
        // windows skip this block, so the saved value stays the one from before the first window.
        m_FactoryBefore = g_GraphicsFactory;
        m_Rendering.emplace(vx::platform::gfx::Backend::Recording);
    }
    m_Window = std::make_unique<CFakeLevelWindow>(*m_Rendering);
}

void CFarmHarness::DropWindow()
{
    m_Window.reset();
}

void CFarmHarness::AddFile(const std::string& name, const std::string& document)
{
    const vx::res::Result result = m_Files.OnNewResource(
        vx::test::CFactoryRecord(vx::res::AssetTypeFile, name.c_str(), "file.xml").View(),
        vx::test::ArrayData(vx::test::XmlText(document)));
    if (result != vx::res::ResOk)
        AddLine("harness", "the resource " + name + " was not taken");
}

// The files must have been offered before this call. The goals and levels settings are
// dereferenced at once, so the content has to supply both.
void CFarmHarness::LoadTables()
{
    CHouse::Settings().Replace(LoadSettingsFile(vx::IdString("houses")));
    CProduct::Settings().Replace(LoadSettingsFile(vx::IdString("products")));
    CPet::Settings().Replace(LoadSettingsFile(vx::IdString("pets")));
    CGameTypes::Instance().Load();
    CLevelGoal::LoadDescriptors(*LoadSettingsFile(vx::IdString("goals")));
    m_Levels.Load(*LoadSettingsFile(vx::IdString("levels")));
    CGameTypes::Instance().SetLevels(&m_Levels);
}

// The levels are unbound first, so that the types keep no pointer to a table about to go. Empty
// settings and an empty goals document then replace what was loaded.
void CFarmHarness::ResetTables()
{
    CGameTypes::Instance().SetLevels(nullptr);
    const vx::core::CSettings none;
    CGameTypes::Instance().Load(&none, &none, &none);
    vx::core::CSettings goals;
    const std::string noGoals = vx::test::XmlText("<Goals/>");
    goals.LoadXmlText(noGoals.data(), noGoals.size(), vx::CPathString(u"goals"));
    CLevelGoal::LoadDescriptors(goals);
    CHouse::Settings().Replace(nullptr);
    CProduct::Settings().Replace(nullptr);
    CPet::Settings().Replace(nullptr);
}

// The old view has to go before MakeWindow destroys the window under it. The returned reference
// stays valid until the next Enter or Leave.
CLevelView& CFarmHarness::Enter(int level)
{
    m_View.reset();
    // What was logged outside a level (the profile's folders, the last level's save) is not the level's.
    m_GameLog->Take();
    m_Level = level;
    MakeWindow();
    m_View.emplace(*m_Window, m_Levels.Get(level));
    AddLine("harness", "enter " + std::to_string(level));
    m_View->Activate();
    return *m_View;
}

// The file is checked while the view still exists, since the save line needs its level clock.
// m_Level keeps its value, so LevelFile() still answers for the level just left.
void CFarmHarness::Leave()
{
    if (!m_View)
        return;
    AddLine("harness", "leave");
    m_View->Save();
    CheckLevelFile();
    m_View.reset();
    DropWindow();
}

void CFarmHarness::Step(int32_t ms)
{
    Frame(ms);
}

// The input line is added after the view has handled the press, so hub lines caused by the press
// stand before it. Coordinates are cut to whole numbers: Click(412.9, 300) adds "input down 412
// 300" and the outcome. Without a view just the frame is played.
void CFarmHarness::Click(float x, float y, int32_t ms)
{
    if (m_View)
    {
        const bool taken = m_View->OnMouseDown("", x, y);
        AddLine("input", "down " + Number(x) + " " + Number(y) + (taken ? " taken" : " ignored"));
    }
    Frame(ms);
}

void CFarmHarness::Move(float x, float y, int32_t ms)
{
    if (m_View)
    {
        m_View->OnMouseMove(x, y);
        AddLine("input", "move " + Number(x) + " " + Number(y));
    }
    Frame(ms);
}

// The check after the loop lets a condition met by the final frame count. If done is true at the
// start no frame is played, and with maxFrames 0 it is asked once.
bool CFarmHarness::RunUntil(const std::function<bool()>& done, int32_t ms, int maxFrames)
{
    for (int frame = 0; frame < maxFrames; ++frame)
    {
        if (done())
            return true;
        Frame(ms);
    }
    return done();
}

// The delta is noted before the clock moves, so it is the one this update saw. m_Frame goes up
// after the save check: a save line names the frame just played, counted from 0, while m_OnFrame
// already sees the next number.
void CFarmHarness::Frame(int32_t ms)
{
    if (m_Window)
        m_Window->GetWindow().Update();
    if (m_View)
        m_View->Update();
    m_FrameDeltas.push_back(GetLastDelta());
    CollectWindowCalls();
    CollectAudioCalls();
    CollectLogLines();
    CheckLevelFile();
    m_Time.Advance(ms);
    ++m_Frame;
    if (m_OnFrame)
        m_OnFrame();
}

void CFarmHarness::CollectWindowCalls()
{
    if (!m_Window)
        return;
    for (const std::string& call : m_Window->Take())
    {
        // The call is recorded before the level is started, so hub events of the start come after
        // their cause.
        AddLine("window", call);
        // Without dialogs the level starts at once, restored when it has a save file.
        if (m_View && (call == "OpenStartLevelDialog" || call == "StartSavedLevel"))
        {
            m_View->Start();
            m_View->StartIntro();
        }
    }
}

// m_AudioSeen is an index into a list left in place: with 3 calls seen and 5 recorded, entries 3
// and 4 are added. The list must therefore only grow.
void CFarmHarness::CollectAudioCalls()
{
    const auto& calls = m_Audio.Calls();
    for (; m_AudioSeen < calls.size(); ++m_AudioSeen)
        AddLine("audio", calls[m_AudioSeen].text);
}

void CFarmHarness::CollectLogLines()
{
    for (const std::string& line : m_GameLog->Take())
        AddLine("log", line);
}

void CFarmHarness::CheckLevelFile()
{
    if (m_Level == 0)
        return;
    const std::filesystem::path file = LevelFile();
    std::error_code error;
    const std::filesystem::file_time_type time = std::filesystem::last_write_time(file, error);
    // A failed query counts as no file, and so does the empty path LevelFile gives without a
    // profile. A removal is reported once, and only if a file was known before.
    if (error)
    {
        if (m_LevelFileTime)
            AddLine("save", "removed");
        m_LevelFileTime.reset();
        return;
    }
    // A file's time stamp may not move between two saves close together; a save of another state shows in
    // its text.
    const std::string text = vx::test::ReadTextFile(file);
    // An unset time equals no time stamp, so the first file found counts as a save. A changed
    // stamp with the same text counts too.
    if (m_LevelFileTime == time && m_LevelFileText == text)
        return;
    m_LevelFileTime = time;
    m_LevelFileText = text;
    AddLine("save", "written at frame " + std::to_string(m_Frame));
    if (m_OnSave)
        m_OnSave(m_Frame, file);
}

std::filesystem::path CFarmHarness::LevelFile(int level) const
{
    const CProfile* profile = m_Profiles.GetCurrentProfile();
    if (!profile || level == 0)
        return {};
    return std::filesystem::path(profile->GetLevelFilePath(level).Text());
}

int32_t CFarmHarness::LevelTime() const
{
    const vx::core::CTimeGroup* clock = m_View ? m_View->GetLevelClock() : nullptr;
    return clock ? clock->GetTotal() : -1;
}

int32_t CFarmHarness::GetLastDelta() const
{
    const vx::core::CTimeGroup* clock = m_View ? m_View->GetLevelClock() : nullptr;
    return clock ? clock->GetLastDelta() : 0;
}

void CFarmHarness::Note(const std::string& line)
{
    AddLine("note", line);
}

// The clock is read when the line is added, so window, audio and log lines gathered in Frame carry
// its value from before that frame's advance.
void CFarmHarness::AddLine(const std::string& source, const std::string& text)
{
    m_Transcript.push_back(std::to_string(LevelTime()) + " " + source + " " + text);
}

// m_Taken marks how far lines were handed out, and the transcript itself stays whole. With 5 lines
// and 3 taken before, the last 2 are returned.
std::vector<std::string> CFarmHarness::TakeTranscript()
{
    std::vector<std::string> lines(m_Transcript.begin() + static_cast<std::ptrdiff_t>(m_Taken), m_Transcript.end());
    m_Taken = m_Transcript.size();
    return lines;
}

} // namespace game::test
