#pragma once

#include "gamestate/statebase/SavableContainer.h"
#include "gamestate/statebase/SavableGameState.h"
#include "gamestate/statebase/SavableValue.h"

#include <cstdint>

namespace qe
{

// The saved state of one scene object: its guid ("id"), flags and z. A group's state holds one state per
// child ("children"), matched by guid.
class CSceneObjectState final : public gamestate::CSavableGameState
{
public:
    // No parent, the empty identifier: a list element or a top-level state.
    CSceneObjectState() : CSavableGameState(nullptr, vx::IdString()) {}
    CSceneObjectState(gamestate::ISavable* parent, const vx::IdString& id) : CSavableGameState(parent, id) {}

    // A new child state with the guid, flags 0 and z 0.
    CSceneObjectState& AddChildState(uint64_t guid);
    // The first child state of the guid; null when there is none.
    const CSceneObjectState* FindChildState(uint64_t guid) const;
    CSceneObjectState* FindChildState(uint64_t guid);

    uint64_t GetGuid() const { return static_cast<uint64_t>(m_Guid.Get()); }

    gamestate::CSavable<long long> m_Guid{this, "id"};
    gamestate::CSavable<int> m_Flags{this, "flags"};
    gamestate::CSavable<float> m_Z{this, "z"};
    gamestate::CSavableContainer<CSceneObjectState> m_Children{this, "children"};
};

} // namespace qe
