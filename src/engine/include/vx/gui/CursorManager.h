#pragma once

#include "vx/core/Point.h"
#include "vx/graphics/Image.h"
#include "vx/gui/CursorDescription.h"
#include "vx/gui/CursorHost.h"
#include "vx/misc/String.h"

#include <array>
#include <cstdint>

namespace vx::graphics
{
class CRenderer;
class CTexture;
} // namespace vx::graphics

namespace vx::gui
{

// What the pointer looks like. Each cursor kind has an image and a system cursor; widgets choose the kind
// while the pointer is over them, and every pointer move first falls back to the ordinary pointer. With
// custom cursors on the kind's image is drawn as a software cursor, otherwise its system cursor is shown.
class CCursorManager
{
public:
    static constexpr int32_t CursorPointer = 100;
    static constexpr int32_t CursorHand = 101;
    static constexpr int32_t CursorText = 102;
    static constexpr int32_t CursorHourglass = 103; // survives pointer moves
    static constexpr size_t SlotCount = 32;

    struct CSlot
    {
        int32_t m_Id = -1; // -1: free
        vx::IdString m_ImageName;
        vx::IdString m_BadgeName; // drawn beside the system cursor; empty for the default kinds
        CCursorDescription m_Description;
        bool m_Loaded = false;             // the images were requested
        graphics::CImage m_Image{nullptr}; // centred on the pointer
        graphics::CImage m_Badge{nullptr};
        graphics::CTexture* m_AcceleratedImage = nullptr; // the image name with "_acc"; never drawn
    };

    // The process-wide manager, made at the first call over the host installed before it; lives until the
    // process ends.
    static CCursorManager& Instance();
    // The host of the process-wide manager; the application installs its own before the first Instance.
    static void SetInstanceHost(ICursorHost& host);

    // With the default kinds, loaded.
    explicit CCursorManager(ICursorHost& host);

    // Fills the next free slots with the pointer, hand, text and hourglass kinds.
    void LoadDefaultCursors();
    // The default kinds when no slot is used yet; then requests the images of every slot not loaded.
    void LoadCursors();
    bool IsLoaded() const { return m_Loaded; }

    void SetCurrentCursor(int32_t id);
    int32_t GetCurrentCursor() const { return m_CurrentId; }
    // The player's setting; the current kind stays.
    void SetCustomCursors(bool on);

    // The pointer's virtual-screen position, from the input manager.
    void OnMouseMove(const core::CPoint& point);
    // Shows the current kind; a kind without a slot changes nothing. With custom cursors on, a kind whose
    // image is missing shows its system cursor.
    void ApplyCursor();
    // The software cursor at the system cursor's position, or the badge beside the system cursor.
    void Draw(graphics::CRenderer& renderer);

    const std::array<CSlot, SlotCount>& GetSlots() const { return m_Slots; }
    core::CPoint GetPointer() const { return m_Pointer; }

private:
    const CSlot* FindSlot(int32_t id) const;
    static void LoadImages(CSlot& slot);
    void DrawSoftwareCursor(graphics::CRenderer& renderer);

    ICursorHost& m_Host;
    bool m_Loaded = false;
    std::array<CSlot, SlotCount> m_Slots;
    int32_t m_LastSlot = -1; // the last used slot
    int32_t m_CurrentId = CursorPointer;
    const graphics::CImage* m_SoftwareImage = nullptr; // a slot's image, drawn with custom cursors
    const graphics::CImage* m_BadgeImage = nullptr;    // a slot's badge, drawn beside the system cursor
    bool m_CustomCursors = false;
    core::CPoint m_Pointer;
};

} // namespace vx::gui
