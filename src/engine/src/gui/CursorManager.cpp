/*
 * Chooses the mouse cursor and draws what the system cursor does not cover. Cursor kinds sit in a
 * slot table; SetCurrentCursor and OnMouseMove pick one by id, ApplyCursor turns it into a system
 * cursor with an optional badge or into a software image, and Draw paints whichever of the two the
 * mode calls for. A host must be installed through SetInstanceHost before Instance is first
 * called.
 */
#include "vx/gui/CursorManager.h"

#include "vx/graphics/Renderer.h"
#include "vx/graphics/Texture.h"
#include "vx/graphics/factories/GraphicsFactory.h"
#include "vx/misc/Assert.h"
#include "vx/misc/Log.h"

#include "platform/shell/Win32Messages.h"

#include <algorithm>

namespace vx::gui
{
namespace
{

using namespace platform::win32;

// A built-in kind, pairing the image drawn in custom mode with the system cursor used otherwise.
struct CDefaultCursor
{
    int32_t m_Id;
    const char* m_Image;
    uint32_t m_SystemCursor;
};

constexpr CDefaultCursor s_DefaultCursors[] = {
    {CCursorManager::CursorPointer, "gui_cursors_pointer", IDC_ARROW},
    {CCursorManager::CursorHand, "gui_cursors_hand", IDC_HAND},
    {CCursorManager::CursorText, "gui_cursors_text", IDC_IBEAM},
    {CCursorManager::CursorHourglass, "gui_cursors_hourglass", IDC_WAIT},
};

constexpr float kBadgeOffset = 9.0f; // virtual pixels right of and below the pointer
const char* const kAcceleratedSuffix = "_acc";

// Not owned. It is read once, when the manager is created, so a host installed later does not
// reach the existing manager.
ICursorHost* g_InstanceHost = nullptr;

} // namespace

CCursorManager& CCursorManager::Instance()
{
    VX_ASSERT_MSG(g_InstanceHost != nullptr, u"no cursor host installed");
    // Never deleted: the cursor is asked for until the very end of the process.
    static CCursorManager* s_Instance = new CCursorManager(*g_InstanceHost);
    return *s_Instance;
}

void CCursorManager::SetInstanceHost(ICursorHost& host)
{
    g_InstanceHost = &host;
}

CCursorManager::CCursorManager(ICursorHost& host) : m_Host(host)
{
    LoadDefaultCursors();
    LoadCursors();
}

void CCursorManager::LoadDefaultCursors()
{
    for (const CDefaultCursor& cursor : s_DefaultCursors)
    {
        // m_LastSlot is the index of the last slot in use and negative while the table is empty,
        // so the next free slot is one above it.
        if (m_LastSlot + 1 >= static_cast<int32_t>(SlotCount))
        {
            VX_LOG("core", misc::LogError, "cursor manager: no free slot for cursor %i", cursor.m_Id);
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
    {
        // Slots that already have their images are skipped, which makes repeated calls cheap.
        if (!m_Slots[i].m_Loaded)
            LoadImages(m_Slots[i]);
    }
    m_Loaded = true;
}

void CCursorManager::LoadImages(CSlot& slot)
{
    slot.m_Image = graphics::CImage(slot.m_ImageName);
    // Shifting by half the size puts the middle of the image on the pointer: a 32 x 32 image moves
    // by (-16, -16). Without a texture there is no size to centre by.
    if (slot.m_Image.m_Texture)
    {
        const graphics::CImage::CSize size = graphics::CImage::GetSize(slot.m_Image);
        slot.m_Image.m_Transform.SetTranslation(-size.m_Width / 2.0f, -size.m_Height / 2.0f);
    }
    if (!slot.m_BadgeName.IsEmpty())
        slot.m_Badge = graphics::CImage(slot.m_BadgeName);
    // Looked up under the image's name plus the suffix; null while there is no graphics factory.
    slot.m_AcceleratedImage = g_GraphicsFactory
                                  ? g_GraphicsFactory->GetTexture(slot.m_ImageName.Append(kAcceleratedSuffix))
                                  : nullptr;
    slot.m_Loaded = true;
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
    // A move falls back to the plain pointer, so whatever wants another kind has to set it again
    // after the move. The hourglass is exempt and stays until SetCurrentCursor replaces it.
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
    // An id without a slot leaves the cursor as it was.
    const CSlot* slot = FindSlot(m_CurrentId);
    if (!slot)
        return;
    if (m_CustomCursors)
    {
        // While the host is not showing, neither the system cursor nor the software image is
        // changed.
        if (!m_Host.IsShowing())
            return;
        if (slot->m_Image.m_Texture)
        {
            m_Host.GetSystemCursor().ShowCursor(false);
            m_SoftwareImage = &slot->m_Image;
            return;
        }
        // Without its image the kind shows its system cursor, so the player never loses the pointer.
        m_SoftwareImage = nullptr;
    }
    m_Host.GetSystemCursor().SetCursorDescription(slot->m_Description, true);
    // The badge may well have no texture; Draw checks that before using it.
    m_BadgeImage = &slot->m_Badge;
}

void CCursorManager::Draw(graphics::CRenderer& renderer)
{
    if (m_CustomCursors)
    {
        DrawSoftwareCursor(renderer);
        return;
    }
    if (!m_BadgeImage || !m_BadgeImage->m_Texture)
        return;
    const graphics::CFloatRect& size = m_BadgeImage->m_Rect;
    m_BadgeImage->Draw(renderer,
                       {static_cast<float>(m_Pointer.m_X) + kBadgeOffset,
                        static_cast<float>(m_Pointer.m_Y) + kBadgeOffset, size.m_Width, size.m_Height},
                       m_BadgeImage->m_Transform);
}

// Over a letterbox bar of a window nothing is drawn; in full screen the cursor keeps to the nearest edge.
void CCursorManager::DrawSoftwareCursor(graphics::CRenderer& renderer)
{
    if (!m_SoftwareImage)
        return;
    ISystemCursor& cursor = m_Host.GetSystemCursor();
    // The position goes from screen to client coordinates, then into the viewport, and is finally
    // divided by the renderer's scale to give virtual pixels.
    core::CPoint position;
    cursor.GetCursorPos(position);
    cursor.ScreenToClient(position);

    const graphics::CViewport viewport = renderer.GetViewport();
    float x = static_cast<float>(position.m_X);
    float y = static_cast<float>(position.m_Y);
    // Points exactly on the viewport's border count as inside.
    const bool inside = x >= viewport.m_X && x <= viewport.m_X + viewport.m_Width && y >= viewport.m_Y &&
                        y <= viewport.m_Y + viewport.m_Height;
    if (!renderer.m_IsFullscreen && !inside)
        return;
    // This moves the point only in full screen, as a window has already returned for positions
    // outside.
    x = std::clamp(x, viewport.m_X, viewport.m_X + viewport.m_Width);
    y = std::clamp(y, viewport.m_Y, viewport.m_Y + viewport.m_Height);
    // With a viewport starting at 100 and a scale of 1.5, client x 400 becomes (400 - 100) / 1.5 =
    // 200. Fractions are cut off.
    const int virtualX = static_cast<int>(
        static_cast<float>(static_cast<int>(x) - static_cast<int>(viewport.m_X)) / renderer.m_AspectK.X);
    const int virtualY = static_cast<int>(
        static_cast<float>(static_cast<int>(y) - static_cast<int>(viewport.m_Y)) / renderer.m_AspectK.Y);
    const graphics::CFloatRect& size = m_SoftwareImage->m_Rect;
    m_SoftwareImage->Draw(
        renderer, {static_cast<float>(virtualX), static_cast<float>(virtualY), size.m_Width, size.m_Height},
        m_SoftwareImage->m_Transform);
}

} // namespace vx::gui
