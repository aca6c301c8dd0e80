#include "vx/gui/CursorManager.h"

#include "vx/core/ApplicationInputHost.h"
#include "vx/core/Log.h"
#include "vx/core/SystemIntegration.h"
#include "vx/core/WindowMessages.h"

namespace vx::gui
{
namespace
{

struct CDefaultCursor
{
    int32_t m_Id;
    const char* m_Image;
    uint32_t m_SystemCursor;
};

constexpr CDefaultCursor s_DefaultCursors[] = {
    {CCursorManager::CursorPointer, "gui_cursors_pointer", core::IDC_ARROW},
    {CCursorManager::CursorHand, "gui_cursors_hand", core::IDC_HAND},
    {CCursorManager::CursorText, "gui_cursors_text", core::IDC_IBEAM},
    {CCursorManager::CursorHourglass, "gui_cursors_hourglass", core::IDC_WAIT},
};

} // namespace

CCursorManager& CCursorManager::Instance()
{
    // Never deleted: the cursor is asked for until the very end of the process.
    static CCursorManager* s_Instance = new CCursorManager(core::CApplicationInputHost::Instance());
    return *s_Instance;
}

CCursorManager::CCursorManager(core::IInputHost& host) : m_Host(host)
{
    LoadDefaultCursors();
    LoadCursors();
}

void CCursorManager::LoadDefaultCursors()
{
    for (const CDefaultCursor& cursor : s_DefaultCursors)
    {
        if (m_LastSlot + 1 >= static_cast<int32_t>(SlotCount))
        {
            VX_LOG("core", core::LogError, "cursor manager: no free slot for cursor %i", cursor.m_Id);
            return;
        }
        CSlot& slot = m_Slots[++m_LastSlot];
        slot.m_Id = cursor.m_Id;
        slot.m_ImageName = cursor.m_Image;
        slot.m_BadgeName = "";
        slot.m_Description = {cursor.m_SystemCursor, {}};
        slot.m_Loaded = false;
    }
}

void CCursorManager::LoadCursors()
{
    if (m_LastSlot < 0)
        LoadDefaultCursors();
    for (int32_t i = 0; i <= m_LastSlot; ++i)
        m_Slots[i].m_Loaded = true;
    m_Loaded = true;
}

void CCursorManager::SetCurrentCursor(int32_t id)
{
    if (!m_Loaded)
        LoadCursors();
    m_CurrentId = id;
}

void CCursorManager::SetCustomCursors(bool on)
{
    m_CustomCursors = on;
    if (!m_Loaded)
        LoadCursors();
}

void CCursorManager::OnMouseMove(const core::CPoint& point)
{
    if (m_CurrentId != CursorHourglass)
        SetCurrentCursor(CursorPointer);
    m_Pointer = point;
}

const CCursorManager::CSlot* CCursorManager::FindSlot(int32_t id) const
{
    for (int32_t i = 0; i <= m_LastSlot; ++i)
    {
        if (m_Slots[i].m_Id == id)
            return &m_Slots[i];
    }
    return nullptr;
}

void CCursorManager::ApplyCursor()
{
    const CSlot* slot = FindSlot(m_CurrentId);
    if (!slot)
        return;
    if (m_CustomCursors && !m_Host.IsShowing())
        return;
    // A kind whose image has no texture shows its system cursor even with custom cursors on, so the player
    // never loses the pointer.
    m_Host.GetShell().SetCursorDescription(slot->m_Description, true);
}

void CCursorManager::Draw(graphics::CRenderer& /*renderer*/) {}

} // namespace vx::gui
