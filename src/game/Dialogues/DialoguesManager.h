#pragma once

#include "Dialogues/Dialogue.h"
#include "profiles/states/DialoguesManagerState.h"

#include <memory>
#include <vector>

namespace vx::core
{
class CSettingsGroup;
}

namespace game
{

class CGameEvent;

// The profile's character dialogues, in the order of the group "dialogues". While its profile is current
// it turns four of the hub's events into event records and offers each to the dialogues not completed.
class CDialoguesManager
{
public:
    using DialoguePtr = std::shared_ptr<CDialogue>;

    // The dialogues of the application settings' group "dialogues".
    CDialoguesManager();
    // Leaves every event of the hub.
    ~CDialoguesManager();
    CDialoguesManager(const CDialoguesManager&) = delete;
    CDialoguesManager& operator=(const CDialoguesManager&) = delete;

    // One dialogue per child element of the group; null gives none.
    void Load(const vx::core::CSettingsGroup* group);
    // How a dialogue asks the tutorial beside it whether a step is complete; the profile, owner of both,
    // hands it over. Without one no step counts as complete.
    void SetStepQuery(CDialogue::StepQuery query) { m_StepQuery = std::move(query); }

    // "magic", "complete" and one element per dialogue.
    void SaveState(CDialoguesManagerState& state) const;
    // False after an assertion when the kind tag or the number of dialogues differs; a saved "complete"
    // completes the dialogues even then.
    bool LoadState(const CDialoguesManagerState& state);

    // The dialogues' triggers to the hub events they watch, with this object as the key.
    void Subscribe();
    void Unsubscribe();

    bool IsComplete() const { return m_Complete; }
    void Complete();

    // Offers the record to every dialogue not completed, in file order.
    void CheckAll(const CGameEvent& record) const;
    const std::vector<DialoguePtr>& GetDialogues() const { return m_Dialogues; }

private:
    bool m_Complete = false;
    std::vector<DialoguePtr> m_Dialogues;
    CDialogue::StepQuery m_StepQuery;
};

} // namespace game
