/*
 * Ties a child to its parent for the link's lifetime: construction adds it, destruction removes
 * it, so the parent must outlive the link.
 */
#include "gamestate/statebase/SavableLink.h"

#include "gamestate/statebase/Savable.h"

namespace gamestate
{

CSavableLink::CSavableLink(ISavable* parent, ISavable* self, const vx::IdString& id)
    : m_Id(id), m_Parent(parent), m_Self(self)
{
    if (m_Parent)
        m_Parent->AddChild(m_Self);
}

CSavableLink::~CSavableLink()
{
    if (m_Parent)
        m_Parent->RemoveChild(m_Self);
}

} // namespace gamestate
