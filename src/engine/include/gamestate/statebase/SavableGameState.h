#pragma once

#include "gamestate/statebase/Savable.h"
#include "gamestate/statebase/SavableLink.h"

#include <vector>

namespace gamestate
{

// A composite state, saved as a JSON object whose members are its children under their identifiers. A
// derived state declares its values, sub-states and lists as data members built with (this, key); they
// register themselves in declaration order and are never owned here.
class CSavableGameState : public ISavable
{
public:
    CSavableGameState(ISavable* parent, const vx::IdString& id);

    // False, changing nothing, when the value is neither an object nor null. Each member loads the first
    // child of its name; a member no child takes is logged (category "load_state", level 2), and
    // "savable_id" never reaches a child. Children without a member keep their values.
    bool Load(const Json::Value& value) override;
    // An object with one member per child; a later child of the same identifier wins.
    void Save(Json::Value& value) const override;
    void Write(marshal::CStyledWriter& writer, size_t depth) const override;
    void SetId(const vx::IdString& id) override { m_Link.SetId(id); }
    const vx::IdString& GetId() const override { return m_Link.GetId(); }
    // A pointer already present is not added again.
    void AddChild(ISavable* child) override;
    // Removes the pointer.
    void RemoveChild(ISavable* child) override;

private:
    std::vector<ISavable*> m_Children;
    CSavableLink m_Link;
};

} // namespace gamestate
