#pragma once

#include "Common/UI/ViewConvert.h"
#include "Core/RunningLevel.h"
#include "Game/ByCreation.h"
#include "Game/LevelClock.h"
#include "Game/LevelGoals.h"
#include "Game/LevelObjects.h"
#include "Game/objects/SaleItem.h"
#include "actions/ActionClient.h"

#include "qe/SavableState.h"
#include "qe/actions/Action.h"
#include "qe/actions/ActionList.h"
#include "vx/misc/PathString.h"
#include "vx/misc/Ptr.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

namespace qe
{
class CLevel;
class CScene;
} // namespace qe

namespace vx::core
{
class CTimeGroup;
}

namespace game
{

class CCat;
class CDog;
class CEnemy;
class CEnemyState;
class CGameObject;
class CHouse;
class CHouseToolTipWidget;
class CLevelInfo;
class CPet;
class CProduct;
class CProductionPet;
class ILevelWindow;
class ISceneFit;

// One running level: its quest level "GameLevel" with the scene "GameScene" and the level clock, its money,
// goals and time of play, and the lists through which the farm objects find each other. The level window
// holds it, builds it with itself and the level's definition, and forwards its update and the mouse to it.
// While active it is the running level (Instance): every game object runs its timed actions through it.
// It saves itself into the current profile's "<level number>.json" from the start of play until it is won.
class CLevelView : public qe::CSavableState, public CActionClient, public IViewConvert, public IRunningLevel
{
public:
    // The level's own flags, saved with it.
    struct SFlags
    {
        bool m_EnemyClicked = false;
        bool m_ProductClicked = false;
        bool m_Careful = true;
        bool m_WellClicked = false;
    };

    static constexpr int MaxPlaces = 6;
    static constexpr int GoalMoney = 0;
    static constexpr int GoalSpent = 29;
    static constexpr int GoalAnimals = 32;
    static constexpr int BonusImmortal = 5;
    static constexpr int32_t AutosavePeriod = 30000; // ms
    static constexpr int32_t DepotDropDelay = 2200;  // ms

    CLevelView(ILevelWindow& window, const CLevelInfo& definition);
    // Not the running level any more, its actions cancelled, its lists freed, then its quest level deleted.
    ~CLevelView() override;

    // The running level view; null outside a level.
    static CLevelView* Instance();
    // The running level's clock total; 0 outside a level.
    static int32_t ClockNow();

    // The quest level's script state: nothing to do.
    bool UpdateState() override { return false; }

    // Makes this view the running level and darkens the window; when the darkening ends, a level with a
    // save file starts at once, another opens the start-level dialog.
    void Activate();
    // The level's window is leaving: the view is no longer the running level and its running actions are
    // cancelled, since no frame will end them and the window's darkening holds the window.
    void Deactivate();
    // Set-up or restore, then the money and the goals table shown.
    void Start();
    // The opening drops: animals, airplane, depot, truck, well and houses.
    void StartIntro();
    // The depot has landed: play begins.
    void BeginPlay();
    // The level save; nothing before play has begun or once the level is won.
    void Save();
    // A nestable pause of the running level: each true needs a false; resuming an unpaused level does
    // nothing.
    void SetPaused(bool pause) override;
    int GetPauseCount() const { return m_PauseCount; }

    // The frame step: the quest level, the scene and the actions, the time of play, the drops, the goals,
    // the predators, dogs and cats, and the autosave.
    void Update();
    // A press that no widget took; ignored before play and while a script command runs.
    bool OnMouseDown(std::string_view item, float x, float y);
    // Hovers the houses, the truck, the airplane, the depot, the well and the products. Always false.
    bool OnMouseMove(float x, float y);

    // Runs the action on the view's runner from the level clock's current total; the function is told when
    // it has finished.
    void StartAction(const qe::actions::ActionPtr& action, qe::actions::CompletionFunction function,
                     void* data) override;
    // The frame step of the view's actions.
    void UpdateActions() { m_Actions.Update(); }
    // The quest level's clock; null without a level.
    vx::core::CTimeGroup* GetLevelClock() const override;

    // Each coordinate truncated, then moved by the fit's offset and scale, and truncated again. Without a fit
    // the scene is the screen; a scale that is not a positive number counts as 1.
    vx::core::CVector2 ScreenToScene(float x, float y) const override;
    vx::core::CVector2 SceneToScreen(float x, float y) const override;
    // Null before the level screen installs its maker of fits.
    ISceneFit* GetSceneFit() const { return m_SceneFit.get(); }

    // Null when the level or its scene could not be made.
    qe::CLevel* GetLevel() const { return m_Level.get(); }
    qe::CScene* GetScene() const { return m_Scene; }
    const CLevelInfo& GetLevelInfo() const { return m_LevelInfo; }
    ILevelWindow& GetWindow() const { return m_Window; }
    const CLevelClock& GetClock() const { return m_Clock; }
    bool IsStarted() const { return m_Started; }

    // The level money; the caller checks a spending against it first.
    void AddCoins(int amount);
    int GetCoinsCount() const { return m_Coins; }

    // The goal of the type (when the level has one) moves; every goal met wins the level.
    void AddGoalProgress(int type, int amount);
    // The animals' goal (32) takes the number of arrived animals.
    void SetGoalValue(int value);
    // A goal of the type not yet met loses one.
    void RemoveGoalProgress(int type);
    const CLevelGoals& GetGoals() const { return m_Goals; }
    // The house tips hide; the first time, the end-level dialog opens and the level's save file goes.
    void WinLevel();
    // The developer's wins: at the silver time, or one second past it.
    void WinLevelWithSilver();
    void WinLevelWithBronze();
    // The goals dialog over the level's number and its goals.
    void ShowGoals();
    // Every house tip follows its house again (after the house landed or changed).
    void AttachHouseTips();
    bool IsWon() const { return m_Won; }

    // The objects waiting for their opening drop, in creation order.
    void AddIntroObject(CGameObject* object) { m_IntroObjects.insert(object); }
    const std::set<CGameObject*, ByCreation>& GetIntroObjects() const { return m_IntroObjects; }
    // The enemy falls in after the delay of play (ms).
    void ScheduleDrop(CEnemy* enemy, int32_t delay) { m_DropSchedule.emplace_back(enemy, delay); }
    const std::vector<std::pair<CEnemy*, int32_t>>& GetDropSchedule() const { return m_DropSchedule; }
    // Remaining ms per timed bonus type; 0 is not running.
    std::map<int, int32_t>& TimedBonuses() { return m_TimedBonuses; }
    bool IsImmortal() const { return m_Immortal; }
    void SetImmortal(bool immortal) { m_Immortal = immortal; }
    SFlags& Flags() { return m_Flags; }
    // In placement order.
    const std::vector<CHouse*>& GetHouses() const { return m_Houses; }
    // The goods the airplane may bring, by product type.
    std::map<int, CSaleItem> GetPlaneItems() const { return m_AirplaneGoods; }

    // The level's animals, predators, products and food.
    CLevelObjects& Objects() { return m_Objects; }
    const CLevelObjects& Objects() const { return m_Objects; }

    // The level's animals, predators and products: creating, buying, arrivals and departures, shipping,
    // bonuses and the choices of dogs and cats (CLevelObjects does the work).
    CPet* CreatePet(int petType);
    void SpawnEnemy(int task, int type);
    void RestoreEnemy(const CEnemyState& record);
    void BuyChicken();
    void BuyPig();
    void BuyParrot();
    void BuyMonkey();
    void BuyCat();
    void BuyDog();
    void AddCat(int level);
    void AddDogs(int count);
    void AddProduct(CProduct* product);
    void RemoveProduct(CProduct* product);
    void RemoveFood(CProduct* product);
    void OnEnemyLanded(CEnemy* enemy);
    void RemoveEnemy(CEnemy* enemy);
    void OnProductionPetLanded(CProductionPet* pet);
    void OnCatLanded(CCat* cat);
    void OnDogLanded(CDog* dog);
    void OnPetArrived(CPet* pet);
    void RemovePet(CPet* pet);
    std::map<int, CSaleItem> GetSellablePets() const;
    void ShipPets(const CSaleItem& item);
    bool CanApplyBonus(int type) const;
    void ApplyBonus(int type);
    vx::core::CVector2 GetClearDropPoint();
    CEnemy* ChooseEnemyForDog(const CDog* dog) const;
    CProduct* FindFirstProductForCat() const;
    CProduct* FindNearestProductForCat(const CCat* cat) const;
    static constexpr int FlyingCoinsCount = 10;
    // Ten coins fly between the scene point and the money label (towards the label for a gain), and the
    // money changes at once.
    void FlyCoins(int amount, const vx::core::CVector2& point);
    // The centre of the window's widget of that name in scene units; the fallback, after the assertion,
    // when the window has none.
    vx::core::CVector2 WidgetCentreInScene(const vx::IdString& name,
                                           const vx::core::CVector2& fallback) const;
    // Clicks to no effect: the player is not careful.
    void OnFoolAction();
    // The pet has arrived: it no longer waits for the opening drop.
    void ForgetIntroObject(CGameObject* object) { m_IntroObjects.erase(object); }

private:
    friend class CLevelRestoreReader;
    friend class CLevelSaveWriter;

    static void OnActivated(CActionClient* client);
    static void OnIntroDelayOver(CActionClient* client);

    // Restored from the level's save file of this version, else set up fresh.
    void RestoreOrSetup();
    void SetUpFresh();
    void ScheduleEnemies();
    void PlaceHouses();
    void AddHouse(const vx::IdString& name, int place, int level);
    void LoadAirplaneGoods();
    // "<save folder>/<level number>.json" of the current profile; empty without one.
    vx::CPathString SaveFilePath() const;
    void CheckWin();
    void UpdateTimedBonuses(int32_t delta);
    void UpdateDrops(int32_t delta);

    const CLevelInfo& m_LevelInfo;
    ILevelWindow& m_Window;
    qe::actions::CActionList m_Actions;
    std::unique_ptr<qe::CLevel> m_Level;
    qe::CScene* m_Scene = nullptr;
    std::unique_ptr<ISceneFit> m_SceneFit;
    mutable bool m_ScaleReported = false;
    CLevelClock m_Clock;
    int32_t m_NextAutosave = 0; // 0: none
    int m_PauseCount = 0;
    int m_Coins = 0;
    bool m_Started = false;
    bool m_Won = false;
    bool m_Immortal = false;
    SFlags m_Flags;
    CLevelGoals m_Goals;
    std::vector<vx::misc::CPtr<CHouseToolTipWidget>> m_HouseTips;
    std::vector<CHouse*> m_Houses;
    std::set<CGameObject*, ByCreation> m_IntroObjects;
    std::map<int, CSaleItem> m_AirplaneGoods;
    std::vector<std::pair<CEnemy*, int32_t>> m_DropSchedule;
    std::map<int, int32_t> m_TimedBonuses;
    CLevelObjects m_Objects{*this};
};

} // namespace game
