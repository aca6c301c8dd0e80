#pragma once

#include "gamestate/statebase/Savable.h"
#include "gamestate/statebase/SavableLink.h"

#include "vx/misc/Assert.h"

#include <memory>

namespace gamestate
{

// A child that stands for a state held by pointer: it loads and saves whichever state the pointer holds at
// the time, so that the owner can replace the state whole.
template <typename T> class CSavableSlot final : public ISavable
{
public:
    CSavableSlot(ISavable* parent, const vx::IdString& id, const std::unique_ptr<T>& state)
        : m_Link(parent, this, id), m_State(state)
    {
    }

    bool Load(const Json::Value& value) override { return m_State->Load(value); }
    void Save(Json::Value& value) const override { m_State->Save(value); }
    void Write(marshal::CStyledWriter& writer, size_t depth) const override { m_State->Write(writer, depth); }
    void SetId(const vx::IdString& id) override { m_Link.SetId(id); }
    const vx::IdString& GetId() const override { return m_Link.GetId(); }
    // The state's own children register with the state.
    void AddChild(ISavable*) override { VX_ASSERT(0); }
    void RemoveChild(ISavable*) override { VX_ASSERT(0); }

private:
    CSavableLink m_Link;
    const std::unique_ptr<T>& m_State;
};

} // namespace gamestate
