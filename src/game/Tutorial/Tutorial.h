#pragma once

#include "profiles/states/TutorialState.h"

#include <cstddef>

namespace game
{

// The profile's tutorial. Its steps are not built yet, so its progress is the complete flag alone.
class CTutorial
{
public:
    CTutorial() = default;
    // Leaves every event of the hub.
    ~CTutorial();
    CTutorial(const CTutorial&) = delete;
    CTutorial& operator=(const CTutorial&) = delete;

    // "magic", "complete" and one element per step.
    void SaveState(CTutorialState& state) const;
    // False after an assertion when the kind tag or the number of steps differs; a saved "complete"
    // completes the tutorial even then.
    bool LoadState(const CTutorialState& state);
    // The step handlers to the hub events they watch, with this object as the key.
    void Subscribe();

    bool IsComplete() const { return m_Complete; }
    void Complete() { m_Complete = true; }

private:
    bool m_Complete = false;
    size_t m_StepCount = 0;
};

} // namespace game
