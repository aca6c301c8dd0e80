#pragma once

#include "vx/misc/String.h"

namespace gamestate
{

class ISavable;

// The record every node holds: its identifier and the parent it is registered with for as long as it
// lives. The parent never changes.
class CSavableLink
{
public:
    // Registers self with the parent, when there is one.
    CSavableLink(ISavable* parent, ISavable* self, const vx::IdString& id);
    // Unregisters self from the parent.
    ~CSavableLink();
    CSavableLink(const CSavableLink&) = delete;
    CSavableLink& operator=(const CSavableLink&) = delete;

    const vx::IdString& GetId() const { return m_Id; }
    void SetId(const vx::IdString& id) { m_Id = id; }

private:
    vx::IdString m_Id;
    ISavable* const m_Parent;
    ISavable* const m_Self;
};

} // namespace gamestate
