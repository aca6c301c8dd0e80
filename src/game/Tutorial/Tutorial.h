#pragma once

#include "profiles/states/TutorialState.h"

#include "vx/misc/String.h"

#include <memory>
#include <vector>

namespace vx::core
{
class CSettingsGroup;
}

namespace game
{

class CGameEvent;
class CTutorialStep;

// The profile's scripted tutorial: its steps in the order of the group "tutorial". While its profile is
// current it turns the hub's events into event records and offers each to the steps not yet complete.
class CTutorial
{
public:
    using StepPtr = std::shared_ptr<CTutorialStep>;

    // The steps of the application settings' group "tutorial".
    CTutorial();
    // Leaves every event of the hub.
    ~CTutorial();
    CTutorial(const CTutorial&) = delete;
    CTutorial& operator=(const CTutorial&) = delete;

    // One step per child element of the group, whatever its name; null gives no steps.
    void Load(const vx::core::CSettingsGroup* group);

    // "magic", "complete" and one element per step.
    void SaveState(CTutorialState& state) const;
    // False after an assertion when the kind tag or the number of steps differs; a saved "complete"
    // completes the tutorial even then.
    bool LoadState(const CTutorialState& state);

    // The step handlers to the hub events they watch, with this object as the key.
    void Subscribe();
    void Unsubscribe();

    bool IsComplete() const { return m_Complete; }
    // Finished for good (completed or skipped): the steps no longer hear the hub.
    void Complete();

    // The first step of the window whose conditions are met and that is not complete; null when none.
    StepPtr GetActiveStep(const vx::IdString& windowId) const;
    StepPtr FindStep(const vx::IdString& id) const;
    // Offers the record to every step not complete, in file order.
    void FeedAll(const CGameEvent& record) const;

    const std::vector<StepPtr>& GetSteps() const { return m_Steps; }

private:
    bool m_Complete = false;
    std::vector<StepPtr> m_Steps;
};

} // namespace game
