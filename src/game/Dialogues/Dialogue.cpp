/*
 * Reads a dialogue from settings, offers event records to its triggers and steps through its
 * phrases. CheckTriggers moves the counts and announces the dialogue, and NextPhrase walks the
 * phrases until they run out and Complete ends it. Load must run before RestoreState, which
 * matches saved counts to triggers by position.
 */
#include "Dialogues/Dialogue.h"

#include "Core/Events/GameEvent.h"
#include "Core/Events/GameEventState.h"
#include "Core/GameEvents.h"
#include "profiles/states/DialogueState.h"

#include "vx/core/SettingsGroup.h"
#include "vx/misc/Assert.h"

#include <algorithm>

namespace game
{
namespace
{

// Announced only until the roulette's tutorial step is done.
const vx::IdString s_RouletteDialogue("D_04_00");
const vx::IdString s_RouletteStep("roulette_opened");

} // namespace

void CDialogue::Load(const vx::core::CSettingsGroup* settings)
{
    m_Triggers.clear();
    VX_ASSERT_MSG(settings, u"(_settings) && \"Can't load dialogue: settings are empty!\"");
    if (!settings)
        return;
    m_Id = settings->GetAttributeId(vx::IdString("id"));
    m_WindowId = settings->GetAttributeId(vx::IdString("window_id"));

    const vx::core::CSettingsGroup* triggers = settings->FindChild(vx::IdString("triggers"), false);
    VX_ASSERT_MSG(triggers, u"(_conditions) && \"\"");
    if (!triggers)
        return;
    for (const vx::core::CSettingsGroup::Ptr& child : triggers->Children())
        m_Triggers.push_back(std::make_shared<CGameEvent>(*child));
    const vx::core::CSettingsGroup* phrases = settings->FindChild(vx::IdString("phrases"), false);
    VX_ASSERT_MSG(phrases, u"(phrases) && \"\"");
    if (!phrases)
        return;
    for (const vx::core::CSettingsGroup::Ptr& child : phrases->Children())
        m_Phrases.emplace_back().Load(child.get());
}

bool CDialogue::CheckTriggers(const CGameEvent& record, const StepQuery& stepComplete)
{
    bool moved = false;
    // Process stands left of the || so that it runs for every trigger; the other way round, the
    // first count that moved would keep later triggers from seeing the record.
    for (const std::shared_ptr<CGameEvent>& trigger : m_Triggers)
        moved = trigger->Process(record) || moved;
    if (!AreTriggersMet())
        return moved;
    // An empty query is tested before the call, which would throw, and leaves the dialogue to be
    // announced as usual.
    if (m_Id == s_RouletteDialogue && stepComplete && stepComplete(s_RouletteStep))
        Complete();
    else
        CGameEvents::Instance().DialogueStarted.Raise(this);
    return moved;
}

bool CDialogue::AreTriggersMet() const
{
    // With no triggers at all this is true, as all_of holds for an empty range.
    return std::all_of(m_Triggers.begin(), m_Triggers.end(),
                       [](const std::shared_ptr<CGameEvent>& trigger) { return trigger->IsSatisfied(); });
}

void CDialogue::Complete()
{
    if (m_Completed)
        return;
    // Set before raising, so a subscriber that calls Complete from the event returns at once
    // instead of raising it again.
    m_Completed = true;
    CGameEvents::Instance().DialogueFinished.Raise(this);
}

const CDialoguePhrase* CDialogue::NextPhrase()
{
    if (m_Completed)
        return nullptr;
    // Advances before reading, so the first phrase comes from GetCurrentPhrase: with 3 phrases,
    // successive calls give index 1, index 2, then null and completion.
    if (m_CurrentPhrase < m_Phrases.size())
        ++m_CurrentPhrase;
    if (m_CurrentPhrase == m_Phrases.size())
    {
        Complete();
        return nullptr;
    }
    return &m_Phrases[m_CurrentPhrase];
}

const CDialoguePhrase* CDialogue::GetCurrentPhrase() const
{
    return m_CurrentPhrase < m_Phrases.size() ? &m_Phrases[m_CurrentPhrase] : nullptr;
}

bool CDialogue::RestoreState(const CDialogueState& state)
{
    // Written directly rather than through Complete, so restoring a finished dialogue raises no
    // DialogueFinished.
    m_Completed = state.m_Complete.Get();
    const auto& triggers = state.m_Triggers.GetElements();
    VX_ASSERT_MSG(triggers.size() == m_Triggers.size(), u"triggers == m_Triggers.size()");
    if (triggers.size() != m_Triggers.size())
        return false;
    for (size_t i = 0; i < triggers.size(); ++i)
        m_Triggers[i]->RestoreState(*triggers[i]);
    return true;
}

void CDialogue::SaveState(CDialogueState& state) const
{
    state.m_Complete = m_Completed;
    // Emptied first, so saving twice into one state does not leave more entries than RestoreState
    // accepts.
    state.m_Triggers.Clear();
    for (const std::shared_ptr<CGameEvent>& trigger : m_Triggers)
        trigger->SaveState(state.m_Triggers.Add());
}

} // namespace game
