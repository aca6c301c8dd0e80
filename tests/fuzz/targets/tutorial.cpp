// A tutorial from any bytes: the texts between zero bytes are the configuration group "tutorial", a saved
// tutorial state (styled JSON) and one event record (its first byte the type, the rest its "id"). The
// tutorial is built from the group, takes the state back, is fed the record and asked for the active
// step of the record's window, then saves itself again.
#include "FuzzTarget.h"
#include "InputParts.h"

#include "support/ScopedApplicationInfo.h"

#include "Core/Events/GameEvent.h"
#include "Tutorial/Tutorial.h"
#include "Tutorial/TutorialStep.h"
#include "gamestate/statebase/marshal/FromData.h"
#include "profiles/states/TutorialState.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<std::string_view> parts = vx::fuzz::SplitAtZeros(data, size, 3);
    vx::test::CScopedApplicationInfo info("<settings/>");
    (void)info.Merge(parts[0]);
    game::CTutorial tutorial;
    tutorial.Subscribe(); // completions feed the steps again

    if (parts.size() > 1)
    {
        Json::Value value;
        game::CTutorialState state(nullptr, vx::IdString("tutorial"));
        if (gamestate::marshal::FromData(value, parts[1].data(), parts[1].data() + parts[1].size()) &&
            state.Load(value))
            (void)tutorial.LoadState(state);
    }
    if (parts.size() > 2 && !parts[2].empty())
    {
        const std::string_view record = parts[2];
        game::CGameEvent event(static_cast<game::CGameEvent::EventType>(static_cast<uint8_t>(record[0]) % 40));
        const vx::IdString id(record.substr(1));
        event.SetParam(vx::IdString("id"), id);
        event.SetCount(static_cast<int>(record.size()));
        tutorial.FeedAll(event);
        if (const game::CTutorial::StepPtr step = tutorial.GetActiveStep(id))
            (void)step->GetTargetPoint();
    }
    game::CTutorialState saved(nullptr, vx::IdString("tutorial"));
    tutorial.SaveState(saved);
    return 0;
}
