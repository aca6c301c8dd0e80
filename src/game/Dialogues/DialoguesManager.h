#pragma once

#include "profiles/states/DialoguesManagerState.h"

#include <cstddef>

namespace game
{

// The profile's character dialogues. None is built yet, so their progress is the complete flag alone.
class CDialoguesManager
{
public:
    CDialoguesManager() = default;
    // Leaves every event of the hub.
    ~CDialoguesManager();
    CDialoguesManager(const CDialoguesManager&) = delete;
    CDialoguesManager& operator=(const CDialoguesManager&) = delete;

    // "magic", "complete" and one element per dialogue.
    void SaveState(CDialoguesManagerState& state) const;
    // False after an assertion when the kind tag or the number of dialogues differs; a saved "complete"
    // completes the dialogues even then.
    bool LoadState(const CDialoguesManagerState& state);
    // The dialogues' triggers to the hub events they watch, with this object as the key.
    void Subscribe();

    bool IsComplete() const { return m_Complete; }
    void Complete() { m_Complete = true; }

private:
    bool m_Complete = false;
    size_t m_DialogueCount = 0;
};

} // namespace game
