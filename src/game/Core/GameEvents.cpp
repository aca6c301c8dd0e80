/*
 * Builds the hub together with its three group objects, and passes a subscriber's removal on to
 * them and to the general group.
 */
#include "Core/GameEvents.h"

#include "Core/LevelEvents.h"
#include "Core/MapEvents.h"
#include "Core/UiEvents.h"

namespace game
{

CGameEvents& CGameEvents::Instance()
{
    static CGameEvents* s_Events = new CGameEvents();
    return *s_Events;
}

CGameEvents::CGameEvents()
    : m_UiEvents(std::make_unique<CUiEvents>()), m_LevelEvents(std::make_unique<CLevelEvents>()),
      m_MapEvents(std::make_unique<CMapEvents>())
{
}

// Defined here, where the group types are complete, because unique_ptr needs that to delete them.
CGameEvents::~CGameEvents() = default;

void CGameEvents::UnsubscribeAll(const void* key) const
{
    m_General.UnsubscribeAll(key);
    m_UiEvents->UnsubscribeAll(key);
    m_LevelEvents->UnsubscribeAll(key);
    m_MapEvents->UnsubscribeAll(key);
}

} // namespace game
