// Dialogues from any bytes: the texts between zero bytes are the configuration group "dialogues", a saved
// dialogues state (styled JSON) and an "id" text. The manager is built from the group, takes the state
// back and is offered one record of each kind it builds, with the id; every announced dialogue is then
// played through, and the manager saves itself again.
#include "FuzzTarget.h"
#include "InputParts.h"

#include "support/ScopedApplicationInfo.h"

#include "Core/Events/GameEvent.h"
#include "Dialogues/Dialogue.h"
#include "Dialogues/DialoguesManager.h"
#include "gamestate/statebase/marshal/FromData.h"
#include "profiles/states/DialoguesManagerState.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using E = game::CGameEvent;
    const std::vector<std::string_view> parts = vx::fuzz::SplitAtZeros(data, size, 3);
    vx::test::CScopedApplicationInfo info("<settings/>");
    (void)info.Merge(parts[0]);
    game::CDialoguesManager manager;
    manager.SetStepQuery([](const vx::IdString&) { return true; });

    if (parts.size() > 1)
    {
        Json::Value value;
        game::CDialoguesManagerState state(nullptr, vx::IdString("dialogues"));
        if (gamestate::marshal::FromData(value, parts[1].data(), parts[1].data() + parts[1].size()) &&
            state.Load(value))
            (void)manager.LoadState(state);
    }
    const vx::IdString id(parts.size() > 2 ? parts[2] : std::string_view());
    for (const E::EventType type : {E::EventTypeCompleteLevel, E::EventTypeWindowOpened, E::EventTypeCustomCommand,
                                    E::EventTypeShopItemUpgraded})
    {
        E record(type);
        record.SetParam(vx::IdString("id"), id);
        record.SetParam(vx::IdString("level"), id);
        manager.CheckAll(record);
    }
    // The phrases of every dialogue, as its bubble plays them; bounded by the phrases loaded.
    for (const game::CDialoguesManager::DialoguePtr& dialogue : manager.GetDialogues())
    {
        for (size_t i = 0; i <= dialogue->GetPhrases().size() && dialogue->NextPhrase(); ++i)
            (void)dialogue->GetCurrentPhrase();
        dialogue->Complete();
    }
    game::CDialoguesManagerState saved(nullptr, vx::IdString("dialogues"));
    manager.SaveState(saved);
    return 0;
}
