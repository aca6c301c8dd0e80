#pragma once

#include "Dialogues/DialoguePhrase.h"

#include "vx/misc/String.h"

#include <functional>
#include <memory>
#include <vector>

namespace vx::core
{
class CSettingsGroup;
}

namespace game
{

class CDialogueState;
class CGameEvent;

// One character dialogue: the triggers that announce it, its phrases and the window that shows it. Its
// widget watches it through a weak pointer, so a dialogue gone with its profile is simply no longer shown.
class CDialogue : public std::enable_shared_from_this<CDialogue>
{
public:
    // Whether the tutorial has a step of that id and it is complete.
    using StepQuery = std::function<bool(const vx::IdString& stepId)>;

    // A dialogue element: "id", "window_id", "triggers" and "phrases". A null element or a missing list is
    // reported; what was read before stays.
    void Load(const vx::core::CSettingsGroup* settings);

    // Offers the record to every trigger; once all are satisfied the dialogue is announced (DialogueStarted),
    // or completed unseen when it waits for a tutorial step the query finds complete. True when a count
    // moved.
    bool CheckTriggers(const CGameEvent& record, const StepQuery& stepComplete);
    bool AreTriggersMet() const;
    // Completes the dialogue and raises DialogueFinished, only on the change: later calls do nothing.
    void Complete();
    // The next phrase; past the last one the dialogue completes and the answer is null. Null and nothing
    // else once complete.
    const CDialoguePhrase* NextPhrase();
    // Null when the index is outside the phrases.
    const CDialoguePhrase* GetCurrentPhrase() const;

    // The complete flag always; the trigger counts when their number matches.
    bool RestoreState(const CDialogueState& state);
    void SaveState(CDialogueState& state) const;

    const vx::IdString& GetId() const { return m_Id; }
    const vx::IdString& GetWindowId() const { return m_WindowId; }
    bool IsCompleted() const { return m_Completed; }
    const std::vector<CDialoguePhrase>& GetPhrases() const { return m_Phrases; }

private:
    std::vector<std::shared_ptr<CGameEvent>> m_Triggers;
    std::vector<CDialoguePhrase> m_Phrases;
    vx::IdString m_Id;
    vx::IdString m_WindowId;
    bool m_Completed = false;
    size_t m_CurrentPhrase = 0; // not saved: a restarted game begins at the first phrase
};

} // namespace game
