/*
 * Turns game events into records, checks the triggers of the unfinished dialogues against them,
 * and saves and restores the dialogues' progress. The constructor builds the list from the
 * application settings. Subscribe then connects handlers that each build a CGameEvent and pass it
 * to CheckAll, until Complete, Unsubscribe or the destructor disconnects them. Saved states are
 * matched to dialogues by position, so the order in the settings matters to existing saves.
 */
#include "Dialogues/DialoguesManager.h"

#include "Common/UI/Window.h"
#include "Core/Events/EventSubjects.h"
#include "Core/Events/GameEvent.h"
#include "Core/GameEvents.h"
#include "Core/MapEvents.h"
#include "Core/UiEvents.h"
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

const vx::IdString s_Group("dialogues");
const vx::IdString s_Id("id");
const vx::IdString s_Level("level");

vx::IdString Decimal(int value)
{
    // The view points into a temporary string that lives until the end of this statement, so the
    // id has to be built within it.
    return vx::IdString(std::string_view(std::to_string(value)));
}

} // namespace

CDialoguesManager::CDialoguesManager()
{
    // Load accepts null, so settings without the group give an empty list.
    Load(vx::fs::CApplicationInfo::Instance().GetSettings().FindChild(s_Group, false));
}

CDialoguesManager::~CDialoguesManager()
{
    Unsubscribe();
}

void CDialoguesManager::Load(const vx::core::CSettingsGroup* group)
{
    // Clearing comes before the null test, so a null group empties the list as well.
    m_Dialogues.clear();
    if (!group)
        return;
    m_Dialogues.reserve(group->Children().size());
    for (const vx::core::CSettingsGroup::Ptr& child : group->Children())
    {
        // Shared ownership is needed here: the dialogue widget calls weak_from_this on the
        // dialogue it shows.
        auto dialogue = std::make_shared<CDialogue>();
        dialogue->Load(child.get());
        m_Dialogues.push_back(std::move(dialogue));
    }
}

void CDialoguesManager::SaveState(CDialoguesManagerState& state) const
{
    state.m_Magic = CSavesManager::Dialogues;
    state.m_Complete = m_Complete;
    // Cleared first, so that a reused state keeps no elements of an earlier save. Completed
    // dialogues are written too, which keeps positions and count in step for LoadState.
    state.m_Dialogues.Clear();
    for (const DialoguePtr& dialogue : m_Dialogues)
        dialogue->SaveState(state.m_Dialogues.Add());
}

bool CDialoguesManager::LoadState(const CDialoguesManagerState& state)
{
    const SSavedProgress saved{
        state.m_Magic.Get(),      CSavesManager::Dialogues, u"magic == CSavesManager::Magics::Dialogues",
        state.m_Dialogues.Size(), m_Dialogues.size(),       u"size == m_Dialogues.size()"};
    // On a mismatch the function leaves before any single dialogue is restored.
    if (!CheckSavedProgress(saved, state.m_Complete.Get(), [this] { Complete(); }))
        return false;
    const auto& dialogues = state.m_Dialogues.GetElements();
    // The counts were compared above, so i is a valid index in both lists. No id is compared: two
    // dialogues swapped in the settings would receive each other's state.
    for (size_t i = 0; i < dialogues.size(); ++i)
        m_Dialogues[i]->RestoreState(*dialogues[i]);
    return true;
}

// The flag goes into the next save, and leaving the hub stops further events from reaching
// CheckAll.
void CDialoguesManager::Complete()
{
    m_Complete = true;
    Unsubscribe();
}

void CDialoguesManager::Unsubscribe()
{
    CGameEvents::Instance().UnsubscribeAll(this);
}

void CDialoguesManager::CheckAll(const CGameEvent& record) const
{
    // Index order: a handler of the announcement may reach this manager again.
    for (size_t i = 0; i < m_Dialogues.size(); ++i)
    {
        // Completion is tested at each turn, so a dialogue that a handler completes during this
        // loop is skipped when its turn comes.
        if (!m_Dialogues[i]->IsCompleted())
            m_Dialogues[i]->CheckTriggers(record, m_StepQuery);
    }
}

// The handlers capture this without owning it, which is why the destructor unsubscribes.
void CDialoguesManager::Subscribe()
{
    CGameEvents& hub = CGameEvents::Instance();
    hub.GetMapEvents().LevelFinished.Subscribe(this,
                                               [this](int number)
                                               {
                                                   CGameEvent record(CGameEvent::EventTypeCompleteLevel);
                                                   // Numbers travel as text: finishing level 7 gives
                                                   // the parameter "id" the value "7".
                                                   record.SetParam(s_Id, Decimal(number));
                                                   CheckAll(record);
                                               });
    hub.GetUiEvents().WindowOpened.Subscribe(this,
                                             [this](CWindow* window)
                                             {
                                                 VX_ASSERT_MSG(window, u"_window");
                                                 if (!window)
                                                     return;
                                                 CGameEvent record(CGameEvent::EventTypeWindowOpened);
                                                 record.SetParam(s_Id, vx::IdString(window->GetId().Text()));
                                                 CheckAll(record);
                                             });
    // This record has no parameters. Its type is the id exactly as spelled here, so a trigger
    // spelled differently would not match.
    hub.GetUiEvents().RouletteRolled.Subscribe(
        this, [this](CRouletteWindow*) { CheckAll(CGameEvent(vx::IdString("on_roullete_rolled"))); });
    hub.ShopItemUpgraded.Subscribe(this,
                                   [this](CShopItem* item)
                                   {
                                       VX_ASSERT_MSG(item, u"_item");
                                       if (!item)
                                           return;
                                       // The subject supplies both parameters: an item "mill" at
                                       // upgrade level 2 gives "id" = "mill" and "level" = "2".
                                       const SEventSubject subject = DescribeEventSubject(*item);
                                       CGameEvent record(CGameEvent::EventTypeShopItemUpgraded);
                                       record.SetParam(s_Id, subject.m_Type);
                                       record.SetParam(s_Level, Decimal(subject.m_Level));
                                       CheckAll(record);
                                   });
}

} // namespace game
