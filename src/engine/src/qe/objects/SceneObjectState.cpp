/*
 * Finds and adds the saved states of children, keyed by guid.
 */
#include "qe/objects/SceneObjectState.h"

#include <utility>

namespace qe
{

CSceneObjectState& CSceneObjectState::AddChildState(uint64_t guid)
{
    // Adding the same guid twice makes two children; no search is done first.
    CSceneObjectState& child = m_Children.Add();
    child.m_Guid = static_cast<long long>(guid);
    return child;
}

const CSceneObjectState* CSceneObjectState::FindChildState(uint64_t guid) const
{
    for (const std::unique_ptr<CSceneObjectState>& child : m_Children.GetElements())
        if (child->GetGuid() == guid)
            return child.get();
    return nullptr;
}

CSceneObjectState* CSceneObjectState::FindChildState(uint64_t guid)
{
    // as_const picks the const overload; without it this method would call itself forever.
    return const_cast<CSceneObjectState*>(std::as_const(*this).FindChildState(guid));
}

} // namespace qe
