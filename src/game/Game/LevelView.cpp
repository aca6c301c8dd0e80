/*
 * Runs one level from loading to victory. The constructor opens the quest level's scene and takes
 * coins and goals from the definition; Start then restores a save or sets up a fresh level,
 * StartIntro drops the objects in, and BeginPlay starts the clock, saving and clicks. From then on
 * Update moves the scene, bonuses, enemy drops and goals forward while the level clock is not
 * paused. Goal changes lead through CheckWin to WinLevel, which ends saving. Pets, enemies and
 * products are kept by m_Objects, to which the view forwards most related calls.
 */
#include "Game/LevelView.h"

#include "Common/UI/Widget.h"
#include "Common/UI/Window.h"
#include "Core/GameEvents.h"
#include "Core/LevelEvents.h"
#include "Game/AreaProduce.h"
#include "Game/GameTypes.h"
#include "Game/HouseToolTipWidget.h"
#include "Game/LevelRestoreReader.h"
#include "Game/LevelSavableState.h"
#include "Game/LevelSaveWriter.h"
#include "Game/LevelWindow.h"
#include "Game/SceneFit.h"
#include "Game/TypeSettings.h"
#include "Game/houses/House.h"
#include "Game/levels/LevelInfo.h"
#include "Game/objects/CoinObject.h"
#include "Game/objects/Product.h"
#include "Game/pets/Enemy.h"
#include "Game/pets/Pet.h"
#include "Game/service/Airplane.h"
#include "Game/service/Car.h"
#include "Game/service/Depot.h"
#include "Game/service/Well.h"
#include "Misc/GameConstants.h"
#include "actions/DarkAction.h"
#include "profiles/Profile.h"
#include "profiles/ProfileManager.h"

#include "gamestate/statebase/CrcProtectedState.h"
#include "qe/Level.h"
#include "qe/QuestDataFactory.h"
#include "qe/Scene.h"
#include "qe/actions/DelayAction.h"
#include "qe/scripts/LevelScript.h"
#include "qe/scripts/SceneScript.h"
#include "vx/core/Settings.h"
#include "vx/core/TimeGroup.h"
#include "vx/fs/FileManager.h"
#include "vx/misc/Assert.h"
#include "vx/misc/Log.h"
#include "vx/misc/Random.h"
#include "vx/sound/BaseAudioManager.h"

#include <cmath>

namespace game
{
namespace
{

const vx::IdString s_BalanceLabel("balance_label");
const vx::IdString s_SoundGroup("sound");
// Saving and loading both use this id for the protected file.
const vx::IdString s_StateId("level_state");

// A scale that is not a positive number counts as 1; the first one is reported.
float UsableScale(float scale, bool& reported)
{
    // Zero, negative, infinite and NaN scales are refused, because the callers divide by the
    // result as well as multiply by it.
    if (std::isfinite(scale) && scale > 0.0f)
        return scale;
    if (!reported)
        VX_LOG("game", vx::misc::LogWarning, "The level scene's scale %f is not usable, 1 is used",
               double(scale));
    reported = true;
    return 1.0f;
}

} // namespace

// Without a factory, level or scene the view is still built, and later methods test for the
// missing part. The goals get only type and target here; their progress comes from a restore or
// from play.
CLevelView::CLevelView(ILevelWindow& window, const CLevelInfo& definition)
    : m_LevelInfo(definition), m_Window(window)
{
    if (qe::CQuestDataFactory* factory = qe::GetQuestDataFactory())
        m_Level = factory->CreateLevel("GameLevel", this);
    VX_ASSERT_MSG(m_Level, u"m_Level");
    if (m_Level)
    {
        m_Scene = m_Level->GetScene(vx::IdString("GameScene"));
        VX_ASSERT_MSG(m_Scene, u"scene");
        if (qe::scripts::CLevelScript* script = m_Level->GetScript())
            script->Start();
    }
    if (m_Scene)
    {
        VX_ASSERT_MSG(!m_Scene->ReadFlag(qe::CScene::FlagChildScene),
                      u"!scene->ReadFlag(qe::CScene::FlagChildScene)");
        m_Scene->m_SortByZ = true;
        m_Scene->Open();
        m_SceneFit = ISceneFit::Create(*m_Scene);
    }
    m_Coins = definition.GetStartMoney();
    for (const CLevelInfo::SGoal& goal : definition.GetGoals())
        m_Goals.Add(goal.m_Type, goal.m_Val);
}

CLevelView::~CLevelView()
{
    // The view stops being the running level before anything is torn down, so Instance no longer
    // hands it out meanwhile.
    StopRunning();
    m_Actions.CancelAll();
    // The tips are marked while the list still holds them, since clearing it may drop the last
    // reference.
    for (const vx::misc::CPtr<CHouseToolTipWidget>& tip : m_HouseTips)
        tip->SetFlags(vx::gui::CBaseWidget::FlagDetached);
    m_HouseTips.clear();
    m_IntroObjects.clear();
    m_DropSchedule.clear();
    m_Houses.clear();
    // The lists go with their member (declared after the quest level), then the quest level deletes the
    // scene's objects, when no list refers to them any more.
}

CLevelView* CLevelView::Instance()
{
    // Gives null both when no level is running and when the running level is of another class, so
    // callers have to test the result.
    return dynamic_cast<CLevelView*>(IRunningLevel::Instance());
}

// Lets code without a view at hand read the level time; 0 stands for no running level as well as
// for a clock at its start.
int32_t CLevelView::ClockNow()
{
    const CLevelView* const view = Instance();
    const vx::core::CTimeGroup* const clock = view ? view->GetLevelClock() : nullptr;
    return clock ? clock->GetTotal() : 0;
}

void CLevelView::Activate()
{
    MakeRunning();
    RunAction(new CDarkAction(m_Window.GetWindow()), &CLevelView::OnActivated);
}

void CLevelView::Deactivate()
{
    StopRunning();
    m_Actions.CancelAll();
    CancelActions();
}

void CLevelView::OnActivated(CActionClient* client)
{
    // The cast holds because Activate runs the action on the view itself, which makes the view the
    // client.
    CLevelView& view = *static_cast<CLevelView*>(client);
    const vx::CPathString path = view.SaveFilePath();
    // Only the file's existence counts here. Whether its contents can be used is decided in
    // RestoreOrSetup, which falls back to a fresh level.
    if (!path.IsEmpty() && vx::fs::CFileManager::Instance().isPathExists(path))
        view.m_Window.StartSavedLevel();
    else
        view.m_Window.OpenStartLevelDialog();
}

void CLevelView::Start()
{
    // This has to come first: the label, the goals table and the airplane test below show or use
    // the coins, goals and goods it settles.
    RestoreOrSetup();
    CWindow& window = m_Window.GetWindow();
    window.SetLabelNumber(s_BalanceLabel, m_Coins);
    ArrangeWholeBox(window);
    m_Window.FillGoalsTable(m_Goals);
    if (!m_Scene)
        return;
    if (m_LevelInfo.GetName() == 1)
    {
        if (CCar* car = CCar::Find(*m_Scene))
            car->m_Flags = qe::CSceneObject::FlagDisabled | qe::CSceneObject::FlagHidden;
    }
    // Without goods to bring the airplane takes no part in the level: it is neither shown nor clickable.
    if (m_AirplaneGoods.empty())
    {
        if (CAirplane* airplane = CAirplane::Find(*m_Scene))
        {
            airplane->m_Enabled = false;
            airplane->m_Flags |= qe::CSceneObject::FlagDisabled | qe::CSceneObject::FlagHidden;
        }
    }
}

void CLevelView::RestoreOrSetup()
{
    if (!m_Scene)
        return;
    // The services are prepared before the save is read, so that a restored state is laid over
    // their configuration and not the other way round.
    if (CAirplane* airplane = CAirplane::Find(*m_Scene))
        airplane->LoadConfig();
    if (CDepot* depot = CDepot::Find(*m_Scene))
        depot->Prepare();
    if (CWell* well = CWell::Find(*m_Scene))
        well->InitHud();

    gamestate::CCrcProtectedState<CLevelSavableState> file(s_StateId);
    const vx::CPathString path = SaveFilePath();
    const bool loaded = !path.IsEmpty() && file.Load(path) == gamestate::LoadOk;
    const int version = file.GetBaseState().m_SaveVersion.Get();
    const bool restore = loaded && version == SAVE_VERSION;
    // Another version's file is not read; it stays until the next save replaces it.
    if (loaded && !restore)
        VX_LOG("game", vx::misc::LogWarning,
               "The level file of version %d is not restored, the level starts afresh", version);
    if (restore)
        CLevelRestoreReader(*this, file.GetBaseState()).ReadBeforeHouses();
    else
        SetUpFresh();
    // The drops need the restored clock, so they follow the first reading pass; the house records
    // need standing houses, so they follow PlaceHouses. Moving either step up would leave it
    // working on values that are not there yet.
    ScheduleEnemies();
    PlaceHouses();
    if (restore)
        CLevelRestoreReader(*this, file.GetBaseState()).ReadHouses();
    LoadAirplaneGoods();
}

void CLevelView::SetUpFresh()
{
    // The starting coins count towards a money goal only in a fresh level. A restored one already
    // has them in its saved progress, and adding them again would count them twice.
    AddGoalProgress(GoalMoney, m_Coins);
    for (const CLevelInfo::SPet& pets : m_LevelInfo.GetStartPets())
    {
        for (int i = 0; i < pets.m_Val; ++i)
        {
            if (CPet* pet = m_Objects.CreatePet(pets.m_Type))
                AddIntroObject(pet);
        }
    }
}

void CLevelView::ScheduleEnemies()
{
    const int32_t elapsed = m_Clock.GetElapsedMs();
    for (const CLevelInfo::SEnemyTime& time : m_LevelInfo.GetEnemyTimes())
    {
        // An enemy due before the elapsed time is not made again when a level is resumed. With
        // 12000 ms elapsed, an enemy set for 30000 ms gets a delay of 18000 ms, and one set for
        // 10000 ms is passed over. In a fresh level the delay is the full time.
        if (time.m_Time < float(elapsed))
            continue;
        const vx::IdString kind(time.m_Type == 0 ? "bear" : "ferret");
        if (CEnemy* enemy = CEnemy::Create(*m_Scene, kind, time.m_Task, time.m_Type))
            ScheduleDrop(enemy, int32_t(time.m_Time - float(elapsed)));
    }
}

void CLevelView::PlaceHouses()
{
    for (const CLevelInfo::SHouse& house : m_LevelInfo.GetHouses())
    {
        const int puddleNumber = house.m_PosIndex;
        VX_ASSERT_MSG(puddleNumber >= 0 && puddleNumber < MaxPlaces,
                      u"puddleNumber >= 0 && puddleNumber < MAX_PLACES");
        // The test repeats the assert's condition so that a bad index is skipped whether or not
        // the assert halts. Definition indexes start at 0 while house places start at 1, so index
        // 0 becomes place 1.
        if (puddleNumber < 0 || puddleNumber >= MaxPlaces)
            continue;
        AddHouse(CGameTypes::Instance().GetHouseName(house.m_Type), puddleNumber + 1, house.m_Upgrade);
    }
}

// A place takes up to two houses, which become each other's competitor, and the lower level one
// goes backstage. On equal levels the house that stood there first goes. The order of m_Houses is
// also the order of saving, so new houses are added at the end.
void CLevelView::AddHouse(const vx::IdString& name, int place, int level)
{
    // The place is tested before a house is made, so that a refused one leaves nothing behind.
    CHouse* rival = nullptr;
    int onPlace = 0;
    for (CHouse* standing : m_Houses)
    {
        if (standing->PlaceNumber() == place)
        {
            rival = standing;
            ++onPlace;
        }
    }
    const bool onlyTwo = onPlace < 2;
    VX_ASSERT_MSG(onlyTwo, u"onlyTwo && \"Only two building can be set on one place\"");
    if (!onlyTwo)
        return;
    CHouse* const house = CHouse::Create(*m_Scene, name, place, level);
    if (!house)
        return;
    if (rival)
    {
        house->m_Competitor = rival;
        rival->m_Competitor = house;
        (house->m_Level < rival->m_Level ? house : rival)->MoveToBackstage();
    }
    m_Houses.push_back(house);
}

// Fills the goods that the airplane offers from the product settings. A negative type or a product
// without settings is left out, and a type listed twice keeps one entry. If nothing remains, Start
// disables the airplane.
void CLevelView::LoadAirplaneGoods()
{
    const vx::core::CSettingsGroup* products = CProduct::Settings().Group();
    for (const int32_t type : m_LevelInfo.GetAccessProducts())
    {
        VX_ASSERT_MSG(type >= 0, u"type >= 0");
        if (type < 0)
            continue;
        const vx::IdString name = CGameTypes::Instance().GetProductName(type);
        const vx::core::CSettingsGroup* tag = products ? products->FindChild(name, false) : nullptr;
        VX_ASSERT_MSG(tag, u"tag");
        if (!tag)
            continue;
        CSaleItem item;
        item.Load(*tag);
        m_AirplaneGoods.insert_or_assign(type, item);
    }
}

void CLevelView::StartIntro()
{
    if (!m_Scene)
        return;
    vx::core::CTimeGroup* const clock = GetLevelClock();
    // The delay runs on the level clock, so a pause holds the intro too. The object itself is the
    // action's client, which is what OnIntroDelayOver casts back.
    const auto drop = [clock](CGameObject* object, int32_t delay) {
        object->RunAction(new qe::actions::CDelayAction(uint32_t(delay), clock),
                          &CLevelView::OnIntroDelayOver);
    };
    // A draw of 12345 gives 345 + 1000 = 1345; the spread keeps the objects from landing all at
    // once. The depot alone uses a fixed delay.
    const auto randomDelay = [] { return vx::misc::Rand() % 1000 + 1000; };

    for (CGameObject* object : m_IntroObjects)
        drop(object, randomDelay());
    if (CAirplane* airplane = CAirplane::Find(*m_Scene); airplane && airplane->m_Enabled)
        drop(airplane, randomDelay());
    if (CDepot* depot = CDepot::Find(*m_Scene))
        drop(depot, DepotDropDelay);
    if (CCar* car = CCar::Find(*m_Scene); car && !car->HasAnyFlag(qe::CSceneObject::FlagDisabled))
        drop(car, randomDelay());
    if (CWell* well = CWell::Find(*m_Scene))
        drop(well, randomDelay());
    for (CHouse* house : m_Houses)
        drop(house, randomDelay());
}

void CLevelView::OnIntroDelayOver(CActionClient* client)
{
    static_cast<CGameObject*>(client)->StartFall();
}

void CLevelView::BeginPlay()
{
    // The save keeps a bonus's remaining time but not its effect, so bonuses still running are
    // applied again before the clock starts.
    for (const auto& [type, remaining] : m_TimedBonuses)
    {
        if (remaining != 0)
            m_Objects.ApplyBonus(type);
    }
    const int32_t total = GetLevelClock() ? GetLevelClock()->GetTotal() : 0;
    m_Clock.Begin(total);
    m_NextAutosave = total;
    // From here on Save writes the file and OnMouseDown accepts clicks.
    m_Started = true;
    CGameEvents::Instance().GetLevelEvents().LevelStarted.Raise(this);
    for (CHouse* house : m_Houses)
    {
        const vx::misc::CPtr<CHouseToolTipWidget> tip = new CHouseToolTipWidget;
        tip->m_House = house;
        tip->AttachToArea(this, house, &m_Window.GetWindow());
        m_HouseTips.push_back(tip);
    }
}

void CLevelView::Save()
{
    // After a win the level file has been deleted, and a later save would bring it back. Before
    // BeginPlay there is no play to record.
    if (!m_Started || m_Won)
        return;
    const vx::CPathString path = SaveFilePath();
    if (path.IsEmpty())
        return;
    gamestate::CCrcProtectedState<CLevelSavableState> file(s_StateId);
    CLevelSaveWriter(*this).Write(file.GetBaseState());
    if (!file.Save(path))
        VX_LOG("game", vx::misc::LogError, "The level could not be saved");
    CProfileManager::Instance().SaveSettings();
}

// Pauses nest, so several callers can each pause and resume without knowing of one another. Two
// pauses bring the count to 2; the first resume brings it to 1 and changes nothing, the second
// reaches 0 and restarts sound and clock. A resume without a pause is ignored, which keeps the
// count from going below 0.
void CLevelView::SetPaused(bool pause)
{
    if (!pause && m_PauseCount == 0)
        return;
    m_PauseCount += pause ? 1 : -1;
    if (m_PauseCount != (pause ? 1 : 0))
        return;
    // The level's sounds and clock stop with the first pause and go on with the last resume.
    if (vx::sound::CBaseAudioManager* audio = vx::sound::GetAudioManager())
        audio->PauseGroup(s_SoundGroup, pause);
    if (vx::core::CTimeGroup* clock = GetLevelClock())
        pause ? clock->Pause() : clock->Resume();
}

void CLevelView::Update()
{
    vx::core::CTimeGroup* const clock = GetLevelClock();
    // A paused clock stops everything below, including the actions in m_Actions.
    if (!clock || !m_Scene || clock->IsPaused())
        return;
    m_Level->Update();
    m_Scene->Update();
    m_Actions.Update();
    const int32_t delta = clock->GetLastDelta();
    const int32_t total = clock->GetTotal();
    if (!m_Won && m_Clock.IsRunning())
    {
        m_Clock.AddElapsed(delta);
        UpdateTimedBonuses(delta);
        m_Clock.Tick(total, m_LevelInfo, m_Window);
        UpdateDrops(delta);
    }
    // The arrival count is handed over whole in each unpaused update, so a win through animals is
    // noticed here. It also runs after the win, when WinLevel's own guard keeps the dialog from
    // opening again.
    SetGoalValue(m_Objects.GetArrivedCount());
    m_Objects.Update();
    if (m_NextAutosave != 0 && m_NextAutosave < total)
    {
        // The due time moves by whole periods from its last value, not from now, so a late save
        // does not shift the following ones. A due time of 0 means no autosave.
        m_NextAutosave += AutosavePeriod;
        Save();
    }
}

void CLevelView::UpdateTimedBonuses(int32_t delta)
{
    for (auto& [type, remaining] : m_TimedBonuses)
    {
        // Zero marks an ended bonus. With 100 left and a delta of 130 the value would fall to -30,
        // so it is set back to 0; otherwise the entry would be handled again in the next update.
        if (remaining == 0)
            continue;
        remaining -= delta;
        if (remaining > 0)
            continue;
        remaining = 0;
        if (type == BonusImmortal)
            m_Immortal = false;
    }
}

void CLevelView::UpdateDrops(int32_t delta)
{
    for (auto it = m_DropSchedule.begin(); it != m_DropSchedule.end();)
    {
        it->second -= delta;
        if (it->second > 0)
        {
            ++it;
            continue;
        }
        // The enemy is copied out first because erase destroys the entry; erase also returns the
        // next one, so the loop goes on without a step of its own.
        CEnemy* const enemy = it->first;
        it = m_DropSchedule.erase(it);
        enemy->StartFall();
    }
}

bool CLevelView::OnMouseDown(std::string_view item, float x, float y)
{
    if (!m_Started || !m_Scene)
        return false;
    // Clicks are refused while the level script still has commands running.
    if (const qe::scripts::CLevelScript* script = m_Level->GetScript();
        script && script->GetRunningCommandCount() > 0)
        return false;
    const vx::core::CVector2 point = ScreenToScene(x, y);
    // A scene marker gets the click before the objects do, and a click it accepts goes no further.
    if (qe::scripts::ISceneScript* script = m_Scene->GetScript(); script && script->OnMarkerClick(point))
        return true;
    return m_Scene->OnClick(point, item);
}

// Every house, service and object hears of the move, with no early stop, so that those the pointer
// has left can notice it too. The result is always false, so the move is never claimed.
bool CLevelView::OnMouseMove(float x, float y)
{
    if (!m_Scene)
        return false;
    const vx::core::CVector2 point = ScreenToScene(x, y);
    for (CHouse* house : m_Houses)
        house->OnMouseMove(point);
    if (CCar* car = CCar::Find(*m_Scene))
        car->OnMouseMove(point);
    if (CAirplane* airplane = CAirplane::Find(*m_Scene))
        airplane->OnMouseMove(point);
    if (CDepot* depot = CDepot::Find(*m_Scene))
        depot->OnMouseMove(point);
    if (CWell* well = CWell::Find(*m_Scene))
        well->OnMouseMove(point);
    m_Objects.OnMouseMove(point);
    return false;
}

void CLevelView::StartAction(const qe::actions::ActionPtr& action, qe::actions::CompletionFunction function,
                             void* data)
{
    m_Actions.Run(action, function, data, true);
}

vx::core::CTimeGroup* CLevelView::GetLevelClock() const
{
    return m_Level ? &m_Level->GetClock() : nullptr;
}

// Takes off the scene's offset, divides by its scale and cuts the fraction. With offset 10 and
// scale 0.5, a screen x of 110 becomes (110 - 10) / 0.5 = 200. Without a fit the offset is 0 and
// the scale 1.
vx::core::CVector2 CLevelView::ScreenToScene(float x, float y) const
{
    const std::array<int32_t, 2> offset = m_SceneFit ? m_SceneFit->GetOffset() : std::array<int32_t, 2>{};
    const vx::core::CVector2 scale = m_SceneFit ? m_SceneFit->GetScale() : vx::core::CVector2{1.0f, 1.0f};
    return {std::trunc(float(int32_t(x) - offset[0]) / UsableScale(scale.X, m_ScaleReported)),
            std::trunc(float(int32_t(y) - offset[1]) / UsableScale(scale.Y, m_ScaleReported))};
}

vx::core::CVector2 CLevelView::SceneToScreen(float x, float y) const
{
    const std::array<int32_t, 2> offset = m_SceneFit ? m_SceneFit->GetOffset() : std::array<int32_t, 2>{};
    const vx::core::CVector2 scale = m_SceneFit ? m_SceneFit->GetScale() : vx::core::CVector2{1.0f, 1.0f};
    return {std::trunc(float(int32_t(x)) * UsableScale(scale.X, m_ScaleReported) + float(offset[0])),
            std::trunc(float(int32_t(y)) * UsableScale(scale.Y, m_ScaleReported) + float(offset[1]))};
}

// A negative amount spends. Spending 50 of 200 coins leaves 150, lowers a leading money goal's
// progress by 50 and raises the spending goal by 50. Either goal call may win the level before
// BalanceChanged is raised.
void CLevelView::AddCoins(int amount)
{
    VX_ASSERT_MSG(m_Coins + amount >= 0, u"m_Coins + _coins >= 0");
    m_Coins += amount;
    CWindow& window = m_Window.GetWindow();
    window.SetLabelNumber(s_BalanceLabel, m_Coins);
    ArrangeWholeBox(window);
    if (m_Goals.FirstIsMoney())
        AddGoalProgress(GoalMoney, amount);
    if (amount < 0)
        AddGoalProgress(GoalSpent, -amount);
    CGameEvents::Instance().GetLevelEvents().BalanceChanged.Raise(m_Coins);
}

void CLevelView::AddGoalProgress(int type, int amount)
{
    if (m_Goals.AddProgress(type, amount))
        m_Window.UpdateGoalsTable();
    CheckWin();
}

// Sets the animal goal to an absolute number, unlike AddGoalProgress, which adds to what is there.
void CLevelView::SetGoalValue(int value)
{
    if (m_Goals.SetValue(GoalAnimals, value))
        m_Window.UpdateGoalsTable();
    CheckWin();
}

void CLevelView::RemoveGoalProgress(int type)
{
    if (m_Goals.Remove(type))
        m_Window.UpdateGoalsTable();
}

void CLevelView::WinLevel()
{
    for (const vx::misc::CPtr<CHouseToolTipWidget>& tip : m_HouseTips)
        tip->HideTip(true);
    // Goals that stay met bring CheckWin here again and again. The tips are hidden every time, but
    // the dialog and the file's deletion happen once.
    if (m_Won)
        return;
    m_Window.OpenEndLevelDialog();
    if (CProfile* profile = CProfileManager::Instance().GetCurrentProfile())
        profile->DeleteLevelFile(m_LevelInfo.GetName());
    m_Won = true;
}

void CLevelView::WinLevelWithSilver()
{
    m_Clock.SetSeconds(m_LevelInfo.GetSilverTime());
    WinLevel();
}

void CLevelView::WinLevelWithBronze()
{
    // One second past the silver limit is the first time that misses it: a limit of 120 gives 121.
    // The clock is set before WinLevel, so the end dialog opens with the new time in place.
    m_Clock.SetSeconds(m_LevelInfo.GetSilverTime() + 1);
    WinLevel();
}

void CLevelView::ShowGoals()
{
    m_Window.OpenGoalsDialog(m_LevelInfo.GetName(), m_Goals);
}

void CLevelView::AttachHouseTips()
{
    for (const vx::misc::CPtr<CHouseToolTipWidget>& tip : m_HouseTips)
    {
        VX_ASSERT_MSG(tip->m_House, u"m_House");
        if (tip->m_House)
            tip->PlaceAt(this, tip->m_House);
    }
}

void CLevelView::CheckWin()
{
    if (m_Goals.AllDone())
        WinLevel();
}

// An empty path means that there is no current profile; loading and saving both treat it as
// nothing to do.
vx::CPathString CLevelView::SaveFilePath() const
{
    const CProfile* profile = CProfileManager::Instance().GetCurrentProfile();
    return profile ? profile->GetLevelFilePath(m_LevelInfo.GetName()) : vx::CPathString();
}

// This and the following forwards down to FindNearestProductForCat add no checks of their own; the
// rules for these calls are kept in m_Objects.
CPet* CLevelView::CreatePet(int petType)
{
    return m_Objects.CreatePet(petType);
}

void CLevelView::SpawnEnemy(int task, int type)
{
    m_Objects.SpawnEnemy(task, type);
}

void CLevelView::RestoreEnemy(const CEnemyState& record)
{
    m_Objects.RestoreEnemy(record);
}

void CLevelView::BuyChicken()
{
    m_Objects.BuyProductionPet(CLevelObjects::PetChicken);
}

void CLevelView::BuyPig()
{
    m_Objects.BuyProductionPet(CLevelObjects::PetPig);
}

void CLevelView::BuyParrot()
{
    m_Objects.BuyProductionPet(CLevelObjects::PetParrot);
}

void CLevelView::BuyMonkey()
{
    m_Objects.BuyProductionPet(CLevelObjects::PetMonkey);
}

void CLevelView::BuyCat()
{
    m_Objects.BuyCat();
}

void CLevelView::BuyDog()
{
    m_Objects.BuyDog();
}

void CLevelView::AddCat(int level)
{
    m_Objects.AddCat(level);
}

void CLevelView::AddDogs(int count)
{
    m_Objects.AddDogs(count);
}

void CLevelView::AddProduct(CProduct* product)
{
    m_Objects.AddProduct(product);
}

void CLevelView::RemoveProduct(CProduct* product)
{
    m_Objects.RemoveProduct(product);
}

void CLevelView::RemoveFood(CProduct* product)
{
    m_Objects.RemoveFood(product);
}

void CLevelView::OnEnemyLanded(CEnemy* enemy)
{
    m_Objects.OnEnemyLanded(enemy);
}

void CLevelView::RemoveEnemy(CEnemy* enemy)
{
    m_Objects.RemoveEnemy(enemy);
}

void CLevelView::OnProductionPetLanded(CProductionPet* pet)
{
    m_Objects.OnProductionPetLanded(pet);
}

void CLevelView::OnCatLanded(CCat* cat)
{
    m_Objects.OnCatLanded(cat);
}

void CLevelView::OnDogLanded(CDog* dog)
{
    m_Objects.OnDogLanded(dog);
}

void CLevelView::OnPetArrived(CPet* pet)
{
    m_Objects.OnPetArrived(pet);
}

void CLevelView::RemovePet(CPet* pet)
{
    m_Objects.RemovePet(pet);
}

std::map<int, CSaleItem> CLevelView::GetSellablePets() const
{
    return m_Objects.GetSellablePets();
}

void CLevelView::ShipPets(const CSaleItem& item)
{
    m_Objects.ShipPets(item);
}

bool CLevelView::CanApplyBonus(int type) const
{
    return m_Objects.CanApplyBonus(type);
}

void CLevelView::ApplyBonus(int type)
{
    m_Objects.ApplyBonus(type);
}

vx::core::CVector2 CLevelView::GetClearDropPoint()
{
    return m_Objects.GetClearDropPoint();
}

CEnemy* CLevelView::ChooseEnemyForDog(const CDog* dog) const
{
    return m_Objects.ChooseEnemyForDog(dog);
}

CProduct* CLevelView::FindFirstProductForCat() const
{
    return m_Objects.FindFirstProductForCat();
}

CProduct* CLevelView::FindNearestProductForCat(const CCat* cat) const
{
    return m_Objects.FindNearestProductForCat(cat);
}

void CLevelView::FlyCoins(int amount, const vx::core::CVector2& point)
{
    // Without a balance label the coins start and end at the given point, and the amount is still
    // booked.
    const vx::core::CVector2 label = WidgetCentreInScene(s_BalanceLabel, point);
    for (int i = 0; m_Scene && i < FlyingCoinsCount; ++i)
    {
        // The draws of each coin in turn: its duration, its flight's, then its size.
        const auto duration = static_cast<uint32_t>(vx::misc::Rand() % 250 + 750);
        // Earned coins fly from the point to the label, spent ones from the label to the point.
        CCoinObject* const coin = amount >= 0 ? CCoinObject::Create(*m_Scene, point, label, duration)
                                              : CCoinObject::Create(*m_Scene, label, point, duration);
        // A draw of 60 gives (10 + 75) / 100 = 0.85 of the coin's size. It is drawn even if no
        // coin was made, so the number of draws here does not depend on that.
        const float factor = static_cast<float>(vx::misc::Rand() % 25 + 75) / 100.0f;
        if (coin)
        {
            const vx::core::CVector2 size = coin->GetSize();
            coin->SetSize(size.X * factor, size.Y * factor);
        }
    }
    AddCoins(amount);
}

vx::core::CVector2 CLevelView::WidgetCentreInScene(const vx::IdString& name,
                                                   const vx::core::CVector2& fallback) const
{
    const auto* const widget = m_Window.GetWindow().GetWidget<vx::gui::CWidget>(name);
    if (!widget)
        return fallback;
    const vx::core::CVector2 position = widget->GetAbsolutePosition(false);
    const vx::core::CVector2& size = widget->GetSize();
    // The widget's position is in screen units: a left edge of 100 and a width of 40 give a centre
    // of 120, which is then turned into scene units.
    return ScreenToScene(position.X + size.X / 2, position.Y + size.Y / 2);
}

void CLevelView::OnFoolAction()
{
    if (g_AudioManager)
        g_AudioManager->PlaySound(CGameConstants::Instance().m_FoolActionSound, -2.0f, -2.0f, -2, -2, -2.0f);
    // The flag is part of the level save, so a resumed level remembers the slip.
    m_Flags.m_Careful = false;
}

} // namespace game
