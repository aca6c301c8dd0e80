/*
 * Turns signals from the game, map, level and interface into CGameEvent records and feeds them to
 * the steps that are not yet complete. The steps come from the settings, and their order matters:
 * it settles which step is active in a window and which saved state belongs to which step.
 * Construction only loads; records flow after Subscribe and stop with Complete or destruction, as
 * the hub's handlers hold a plain pointer to the tutorial. A completed step comes back through the
 * hub as one more record, so feeding can nest.
 */
#include "Tutorial/Tutorial.h"

#include "Common/UI/Window.h"
#include "Core/Events/EventSubjects.h"
#include "Core/Events/GameEvent.h"
#include "Core/GameEvents.h"
#include "Core/LevelEvents.h"
#include "Core/MapEvents.h"
#include "Core/UiEvents.h"
#include "Tutorial/TutorialStep.h"
#include "profiles/states/SavedProgress.h"
#include "profiles/states/SavesManager.h"

#include "vx/core/SettingsGroup.h"
#include "vx/fs/ApplicationInfo.h"
#include "vx/misc/Assert.h"

#include <string>
#include <string_view>

namespace game
{
namespace
{

using E = CGameEvent;

const vx::IdString s_Group("tutorial");
const vx::IdString s_Id("id");
const vx::IdString s_Type("type");
const vx::IdString s_Level("level");
const vx::IdString s_Backstage("backstage");
const vx::IdString s_QuantityAction("quantity_action");
const vx::IdString s_Set("set");
// Choosing a level starts the triggers of this reset name again.
constexpr const char* s_LevelReset = "level";

// Record parameters are ids, so a number travels as its decimal text: level 12 becomes "12",
// without padding or sign for positive values.
vx::IdString Decimal(int value)
{
    return vx::IdString(std::string_view(std::to_string(value)));
}

vx::IdString WindowId(const CWindow& window)
{
    return vx::IdString(window.GetId().Text());
}

// An object of the table's records: a null one is reported with its argument's name and gives no record.
template <typename T> bool Present(const T* object, const char16_t* name)
{
    VX_ASSERT_MSG(object, name);
    return object != nullptr;
}

} // namespace

CTutorial::CTutorial()
{
    // When the settings have no such group, Load receives null and leaves the tutorial without
    // steps. Nothing is subscribed here; that takes a separate call to Subscribe.
    Load(vx::fs::CApplicationInfo::Instance().GetSettings().FindChild(s_Group, false));
}

CTutorial::~CTutorial()
{
    // The handlers capture this object's address, so they must be gone from the hub before the
    // members are destroyed.
    Unsubscribe();
}

void CTutorial::Load(const vx::core::CSettingsGroup* group)
{
    // Clearing comes before the null test, so a missing group also removes the steps of an earlier
    // load.
    m_Steps.clear();
    if (!group)
        return;
    m_Steps.reserve(group->Children().size());
    for (const vx::core::CSettingsGroup::Ptr& child : group->Children())
    {
        auto step = std::make_shared<CTutorialStep>();
        step->Load(child.get());
        // Each child group adds exactly one step, whatever it holds, so positions in m_Steps match
        // positions in the settings. Saved states rely on these positions.
        m_Steps.push_back(std::move(step));
    }
}

void CTutorial::SaveState(CTutorialState& state) const
{
    state.m_Magic = CSavesManager::Tutorial;
    state.m_Complete = m_Complete;
    // Add appends, so without clearing a second save into the same state would hold every step
    // twice and the count would no longer match m_Steps.
    state.m_Steps.Clear();
    for (const StepPtr& step : m_Steps)
        step->SaveState(state.m_Steps.Add());
}

bool CTutorial::LoadState(const CTutorialState& state)
{
    // Pairs what was saved with what is expected now, the magic and the step count, each with the
    // text that names its condition. With 12 saved states and 13 loaded steps, for example, the
    // two sizes passed here differ.
    const SSavedProgress saved{state.m_Magic.Get(),
                               CSavesManager::Tutorial,
                               u"magic == CSavesManager::Magics::Tutorial",
                               state.m_Steps.Size(),
                               m_Steps.size(),
                               u"size == m_Steps.size()"};
    // The saved complete flag is handed over with the action to take for it, so a finished
    // tutorial goes through Complete and also drops its subscriptions. On false no step has been
    // restored.
    if (!CheckSavedProgress(saved, state.m_Complete.Get(), [this] { Complete(); }))
        return false;
    const auto& steps = state.m_Steps.GetElements();
    // States carry over by position, not by id. The index is not tested against m_Steps here, so
    // the loop depends on the size comparison made above; reordering the steps in the settings
    // would give them each other's progress.
    for (size_t i = 0; i < steps.size(); ++i)
        m_Steps[i]->RestoreState(*steps[i]);
    return true;
}

// Marks the whole tutorial as finished and cuts it off from the hub, so no further signal becomes
// a record. The steps keep their own completion states, and SaveState stores both.
void CTutorial::Complete()
{
    m_Complete = true;
    Unsubscribe();
}

void CTutorial::Unsubscribe()
{
    CGameEvents::Instance().UnsubscribeAll(this);
}

// The first match in settings order wins. If the second and fourth steps both belong to the window
// and have their conditions met, the second is returned until it is complete, then the fourth.
// Null means the window has nothing to show now.
CTutorial::StepPtr CTutorial::GetActiveStep(const vx::IdString& windowId) const
{
    for (const StepPtr& step : m_Steps)
    {
        if (step->GetWindow() == windowId && step->AreConditionsMet() && !step->IsComplete())
            return step;
    }
    return nullptr;
}

// Ids are not checked for duplicates: the earliest step with the id is returned, complete or not,
// and null when none has it.
CTutorial::StepPtr CTutorial::FindStep(const vx::IdString& id) const
{
    for (const StepPtr& step : m_Steps)
    {
        if (step->GetId() == id)
            return step;
    }
    return nullptr;
}

// Completion is tested just before each Feed and not once at the start, because a nested run may
// have completed later steps meanwhile. With steps A and B, if A completes on a record, B can
// receive the step_complete record before the outer loop brings it the original one.
void CTutorial::FeedAll(const CGameEvent& record) const
{
    // Index order: a nested step_complete record runs this loop again inside the outer one.
    for (size_t i = 0; i < m_Steps.size(); ++i)
    {
        if (!m_Steps[i]->IsComplete())
            m_Steps[i]->Feed(record);
    }
}

void CTutorial::Subscribe()
{
    CGameEvents& hub = CGameEvents::Instance();
    CLevelEvents& level = hub.GetLevelEvents();
    CUiEvents& ui = hub.GetUiEvents();
    // The helpers below capture by value, either this object or copies of one another. The
    // handlers outlive this call, so a reference to a local helper would dangle once Subscribe
    // returns.
    const auto feed = [this](const CGameEvent& record) { FeedAll(record); };
    // A record of the type with the one parameter.
    const auto feedParam = [this](E::EventType type, const vx::IdString& name, const vx::IdString& value)
    {
        E record(type);
        record.SetParam(name, value);
        FeedAll(record);
    };
    // A record of the type about the object: its "type", and the object when it may be pointed at.
    enum class EObject
    {
        None,
        Added,
        Removed
    };
    // A step that points at things needs to learn of their coming and going, so the target is
    // listed as added or as removed; with None the record tells only the kind of thing concerned.
    const auto feedSubject = [this](E::EventType type, const SEventSubject& subject, EObject object)
    {
        E record(type);
        record.SetParam(s_Type, subject.m_Type);
        if (object == EObject::Added)
            record.AddObject(subject.m_Target);
        else if (object == EObject::Removed)
            record.AddRemovedObject(subject.m_Target);
        FeedAll(record);
    };
    const auto feedCommand = [feed](const char* command) { feed(E(vx::IdString(command))); };
    // Makes a handler for signals without arguments. It keeps only the pointer to the command
    // text, which is enough for string literals but not for a temporary buffer.
    const auto onCommand = [feedCommand](const char* command) { return [feedCommand, command] { feedCommand(command); }; };

    hub.GetMapEvents().LevelChosen.Subscribe(this,
                                             [this](int number)
                                             {
                                                 // Choosing level 7 gives a record with "id" set to
                                                 // "7".
                                                 E record(E::EventTypeChooseLevel);
                                                 record.SetParam(s_Id, Decimal(number));
                                                 record.SetResetTag(s_LevelReset);
                                                 FeedAll(record);
                                             });
    hub.GetMapEvents().LevelFinished.Subscribe(
        this, [feedParam](int number) { feedParam(E::EventTypeCompleteLevel, s_Id, Decimal(number)); });
    level.LevelStarted.Subscribe(this, [feed](CLevelView*) { feed(E(E::EventTypeLevelStarted)); });
    level.PetAppeared.Subscribe(this,
                                [feedSubject](CPet* pet)
                                {
                                    if (Present(pet, u"_pet"))
                                        feedSubject(E::EventTypePetAppear, DescribeEventSubject(*pet), EObject::Added);
                                });
    // Unlike the PetAppeared handler, this one names its record by text and adds no target, so a
    // step gets the pet's type but nothing to point at.
    level.PetAppearedCommand.Subscribe(this,
                                       [this](CPet* pet)
                                       {
                                           if (!Present(pet, u"_pet"))
                                               return;
                                           E record(vx::IdString("pet_appear"));
                                           record.SetParam(s_Type, DescribeEventSubject(*pet).m_Type);
                                           FeedAll(record);
                                       });
    // This closes the loop between steps: the completion of one is fed to the others under its id,
    // which lets a step wait for an earlier one. It runs inside the FeedAll that caused the
    // completion.
    hub.TutorialStepCompleted.Subscribe(
        this, [feedParam](const CTutorialStep& step) { feedParam(E::EventTypeStepComplete, s_Id, step.GetId()); });
    level.GrassGrown.Subscribe(this, [feed] { feed(E(E::EventTypeGrassGrown)); });
    level.GrassEnded.Subscribe(this, onCommand("on_grass_ended"));
    level.HelperShipped.Subscribe(this, onCommand("helper_shipped"));
    level.AwardObtained.Subscribe(this, onCommand("on_award_obtained"));
    level.GrassEaten.Subscribe(this, [feed] { feed(E(E::EventTypeGrassEaten)); });
    level.PetBought.Subscribe(this,
                              [feedSubject](CPet* pet)
                              {
                                  if (Present(pet, u"_pet"))
                                      feedSubject(E::EventTypePetBought, DescribeEventSubject(*pet), EObject::None);
                              });
    level.AwardsWindowItem.Subscribe(this,
                                     [this](CAwardWidget* item, int slot)
                                     {
                                         if (!Present(item, u"_item"))
                                             return;
                                         E record(vx::IdString("on_awards_window"));
                                         record.AddObject(DescribeEventSubject(*item).m_Target);
                                         // The offset depends on the slot: slot 0 gets 200 to the
                                         // right, slot 2 gets 75 to the left, and other slots get
                                         // none.
                                         record.SetOffset(slot == 0   ? vx::core::CVector2{200.0f, 0.0f}
                                                          : slot == 2 ? vx::core::CVector2{-75.0f, 0.0f}
                                                                      : vx::core::CVector2{});
                                         FeedAll(record);
                                     });
    ui.WindowOpened.Subscribe(this,
                              [feedParam](CWindow* window)
                              {
                                  if (Present(window, u"_window"))
                                      feedParam(E::EventTypeWindowOpened, s_Id, WindowId(*window));
                              });
    ui.WindowClosed.Subscribe(this,
                              [feedParam](CWindow* window)
                              {
                                  if (Present(window, u"_window"))
                                      feedParam(E::EventTypeWindowClosed, s_Id, WindowId(*window));
                              });
    level.ProductAppeared.Subscribe(this,
                                    [feedSubject](CProduct* product)
                                    {
                                        if (Present(product, u"_product"))
                                            feedSubject(E::EventTypeProductAppear, DescribeEventSubject(*product),
                                                        EObject::Added);
                                    });
    // Removal is sent under the same type as the appearance, with the target listed as removed, so
    // that a step following appearances also hears that its product is gone.
    level.ProductRemoved.Subscribe(this,
                                   [feedSubject](CProduct* product)
                                   {
                                       if (Present(product, u"_product"))
                                           feedSubject(E::EventTypeProductAppear, DescribeEventSubject(*product),
                                                       EObject::Removed);
                                   });
    // Taking a product reports its type alone; the target itself is withdrawn by the
    // ProductRemoved handler.
    level.ProductTaken.Subscribe(this,
                                 [feedSubject](CProduct* product)
                                 {
                                     if (Present(product, u"_product"))
                                         feedSubject(E::EventTypeProductTaken, DescribeEventSubject(*product),
                                                     EObject::None);
                                 });
    level.EnemyAppeared.Subscribe(this,
                                  [feedSubject](CEnemy* enemy)
                                  {
                                      if (Present(enemy, u"_enemy"))
                                          feedSubject(E::EventTypeEnemyAppear, DescribeEventSubject(*enemy),
                                                      EObject::Added);
                                  });
    level.EnemyRemoved.Subscribe(this,
                                 [feedSubject](CEnemy* enemy)
                                 {
                                     if (!Present(enemy, u"_enemy"))
                                         return;
                                     // An enemy can have been added under both the appear and the
                                     // caged type, so it is withdrawn under both. The subject is
                                     // described once and serves the two records.
                                     const SEventSubject subject = DescribeEventSubject(*enemy);
                                     feedSubject(E::EventTypeEnemyAppear, subject, EObject::Removed);
                                     feedSubject(E::EventTypeEnemyCaged, subject, EObject::Removed);
                                 });
    level.EnemyCaged.Subscribe(this,
                               [feedSubject](CEnemy* enemy)
                               {
                                   if (Present(enemy, u"_enemy"))
                                       feedSubject(E::EventTypeEnemyCaged, DescribeEventSubject(*enemy),
                                                   EObject::Added);
                               });
    level.CarOverloaded.Subscribe(this, onCommand("car_overloaded"));
    level.ProductShipped.Subscribe(this, onCommand("product_shipped"));
    level.DepotOverloaded.Subscribe(this, onCommand("depot_overloaded"));
    level.PlaneOverloaded.Subscribe(this, onCommand("plane_overloaded"));
    level.BalanceChanged.Subscribe(this,
                                   [this](int coins)
                                   {
                                       // The count is the whole balance, not the change: going
                                       // from 100 to 150 coins sends 150, marked with the action
                                       // "set". The assertion does not replace the value, which is
                                       // passed on as it came.
                                       VX_ASSERT_MSG(coins >= 0, u"_value >= 0");
                                       E record(E::EventTypeBalanceChanged);
                                       record.SetCount(coins);
                                       record.SetParam(s_QuantityAction, s_Set);
                                       FeedAll(record);
                                   });
    // Builds the record without feeding it, so that the landing handler can add more to it first.
    // A house of level 2 gives its type and "level" set to "2".
    const auto houseRecord = [](E::EventType type, const SEventSubject& subject)
    {
        E record(type);
        record.SetParam(s_Type, subject.m_Type);
        record.SetParam(s_Level, Decimal(subject.m_Level));
        return record;
    };
    level.HouseUpgraded.Subscribe(this,
                                  [feed, houseRecord](CHouse* house)
                                  {
                                      if (Present(house, u"_house"))
                                          feed(houseRecord(E::EventTypeHouseUpgraded, DescribeEventSubject(*house)));
                                  });
    level.HouseLanded.Subscribe(this,
                                [feed, houseRecord](CHouse* house)
                                {
                                    if (!Present(house, u"_house"))
                                        return;
                                    const SEventSubject subject = DescribeEventSubject(*house);
                                    E record = houseRecord(E::EventTypeHouseLanded, subject);
                                    // Parameters hold ids, so the flag is sent as the word "true"
                                    // or "false", and a condition has to compare with those words.
                                    record.SetParam(s_Backstage, vx::IdString(subject.m_Backstage ? "true" : "false"));
                                    record.AddObject(subject.m_Target);
                                    feed(record);
                                });
    // Works like the balance handler, with the amount as a total, but the record also carries the
    // subject's type, which tells apart the purse's changes by what they concern.
    hub.MoneyChanged.Subscribe(this,
                               [this](const CCurrency& purse)
                               {
                                   const SEventSubject subject = DescribeEventSubject(purse);
                                   VX_ASSERT_MSG(subject.m_Count >= 0, u"_value >= 0");
                                   E record(E::EventTypeMoneyChanged);
                                   record.SetCount(subject.m_Count);
                                   record.SetParam(s_Type, subject.m_Type);
                                   record.SetParam(s_QuantityAction, s_Set);
                                   FeedAll(record);
                               });
    // The window is not used, so a null one needs no check and still produces the record; the same
    // goes for the empty well below.
    ui.RouletteRolled.Subscribe(this, [feedCommand](CRouletteWindow*) { feedCommand("on_roullete_rolled"); });
    level.WellEmpty.Subscribe(this, [feedCommand](CWell*) { feedCommand("on_empty_well"); });
    level.WellUpgraded.Subscribe(this,
                                 [feedParam](CWell* well)
                                 {
                                     // Only the new level is sent, under "level" and with no type.
                                     if (Present(well, u"_well"))
                                         feedParam(E::EventTypeWellUpgraded, s_Level,
                                                   Decimal(DescribeEventSubject(*well).m_Level));
                                 });
    hub.BonusAdded.Subscribe(this,
                             [feedSubject](CShopBonusItem* item)
                             {
                                 if (Present(item, u"_item"))
                                     feedSubject(E::EventTypeBonusAdded, DescribeEventSubject(*item), EObject::None);
                             });
    // Adding and applying a bonus give separate record types with the same content, the item's
    // type, so a step can wait for either moment.
    hub.BonusApplied.Subscribe(this,
                               [feedSubject](CShopBonusItem* item)
                               {
                                   if (Present(item, u"_item"))
                                       feedSubject(E::EventTypeBonusApplied, DescribeEventSubject(*item),
                                                   EObject::None);
                               });
    hub.DialogueFinished.Subscribe(this,
                                   [feedParam](CDialogue* dialogue)
                                   {
                                       // The subject's m_Type goes under "id" here, not under
                                       // "type" as for pets, products and bonuses.
                                       if (Present(dialogue, u"_dialogue"))
                                           feedParam(E::EventTypeDialogueCompleted, s_Id, DescribeEventSubject(*dialogue).m_Type);
                                   });
}

} // namespace game
