#pragma once

#include "vx/misc/String.h"

#include <json/value.h>

#include <cstddef>

namespace gamestate
{

namespace marshal
{
class CStyledWriter;
}

// One node of a saved state tree. Its identifier is the member name under which its parent object stores
// it; list elements and top-level nodes built without a key have the empty identifier. Nodes are tied to
// their parent by address, so they are neither copied nor moved.
class ISavable
{
public:
    ISavable() = default;
    virtual ~ISavable() = default;
    ISavable(const ISavable&) = delete;
    ISavable& operator=(const ISavable&) = delete;

    // Reads the node from the value; false when the value is of a kind the node cannot take.
    virtual bool Load(const Json::Value& value) = 0;
    // Replaces the value with the node's JSON form.
    virtual void Save(Json::Value& value) const = 0;
    // Appends the styled text of the node's JSON form at depth, the same bytes as writing what Save gives.
    virtual void Write(marshal::CStyledWriter& writer, size_t depth) const = 0;
    virtual void SetId(const vx::IdString& id) = 0;
    virtual const vx::IdString& GetId() const = 0;
    virtual void AddChild(ISavable* child) = 0;
    virtual void RemoveChild(ISavable* child) = 0;
};

} // namespace gamestate
