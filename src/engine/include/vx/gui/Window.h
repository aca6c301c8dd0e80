#pragma once

#include "vx/gui/BaseWidget.h"
#include "vx/gui/BaseWindow.h"
#include "vx/misc/Ptr.h"
#include "vx/res/PackagesHolder.h"

#include <array>
#include <cstdint>
#include <string>

namespace vx::gui
{

class CImageWidget;
class CLabelWidget;

// A top-level widget: the root of the tree or a modal child of another window. A window may show one
// modal window, which then takes all of its input and is drawn over it and updated through it; the open
// dialogs form a chain from the root. A window keeps its packages loaded while it lives, plays its sounds
// and starts its GUI effects when it opens and closes, can be dragged, keeps the focused widget, owns a
// background image (one of its children) and shows tool-tips above everything it draws.
//
// It has no layer, event mask, anchors or focus flag of its own, and is copied through CloneWindow, not
// through Clone.
class CWindow : public CBaseWindow, public CBaseWidget, public res::CPackagesHolder
{
public:
    // The background's fixed id among the window's children.
    static const IdString BackgroundId;

    CWindow();
    ~CWindow() override;

    // false: (0, 0), so that the widgets' absolute positions are relative to their window; true: the
    // position plus the parent window's.
    core::CVector2 GetAbsolutePosition(bool acrossWindows) const override;
    // Rounds the part of the window that the background's middle third covers up to whole tile steps.
    void SetSize(float width, float height) override;
    // The background image's size in pixels.
    core::CVector2 GetContentSize() const override;
    // The widget gets the focus flag unless it is disabled or detached; the window holds it either way.
    void SetFocus(CWidget* widget) override;
    // Keys go to the modal window alone; otherwise to the focused widget, then to the subscribed
    // children.
    bool OnChar(uint16_t character, uint32_t modifiers, uint32_t keyData, bool listener) override;
    bool OnKeyDown(uint32_t key, uint32_t modifiers, uint32_t keyData, bool listener) override;
    bool OnKeyUp(uint32_t key, uint32_t modifiers, uint32_t keyData, bool listener) override;
    // Pointer events go to the modal window alone. A press inside that nothing of the window takes starts
    // a drag of a moveable window; while it lasts, moves only move the window, held on the virtual screen.
    bool OnMouseMove(const Point& point, uint32_t modifiers, bool listener) override;
    bool OnMouseDown(const Point& point, int button, uint32_t modifiers, bool listener) override;
    bool OnMouseUp(const Point& point, int button, uint32_t modifiers, bool listener) override;
    bool OnDoubleClick(const Point& point, uint32_t modifiers, bool listener) override;
    bool OnMouseWheel(const Point& point, int notches, uint32_t modifiers, bool listener) override;
    bool OnTap(const Point& point, bool listener) override;
    bool OnPointGesture(const Point& point, bool listener) override;
    bool OnPointValueGestureA(const Point& point, int32_t value, bool listener) override;
    bool OnPointValueGestureB(const Point& point, int32_t value, bool listener) override;
    bool OnPinch(const Point& point, float scale, float velocity, int state, bool listener) override;
    bool OnPointPairGesture(const Point& point, float value, float secondValue, int state,
                            bool listener) override;
    bool OnDrag(const Point& point, float speed, int state, bool listener) override;
    // The "window_template" keys (packages, sounds, effects, tile steps, insets, background, tool-tip),
    // "moveable", then the base's; the window then grows to its layout's content and lays it out. Loading
    // again replaces the background.
    void LoadFromXml(const core::CSettingsGroup& group, const core::CSettingsGroup& templates) override;
    bool LoadTextures() override;
    // The children unless hidden, then the modal window, then the tool-tip.
    void Render(graphics::CRenderer& renderer) override;
    // Places the tool-tip background, drops a detached modal window, updates the modal window.
    void OnUpdate() override;
    CWidget* Clone() const override { return nullptr; }
    void OnCloned(const CBaseWidget& source) override;
    // The background, the tool-tip's parts, the two sounds, then the children.
    res::Result CollectDependencies(std::vector<IdString>& out, const IdString& assetId) override;

    // Closes and drops the current modal window (whatever its Close answers), then opens the new one.
    virtual void ShowModal(const misc::CPtr<CWindow>& window);
    // Drops the modal window when its Close agrees; a refusing one stays until a later call succeeds.
    virtual void CloseModal();
    // Right after the GUI factory loaded the window.
    virtual void OnLoaded() {}
    // Plays the open sound and starts the show effect loaded last.
    virtual void Open();
    // Plays the close sound and starts the hide effect loaded last; false keeps the window shown.
    virtual bool Close();
    // While the window still knows its parent, right before the parent lets go of it as its modal window,
    // whoever else still holds it.
    virtual void OnLeaveParent() {}
    // A copy of the window's settings and tool-tip, without children, packages or modal window.
    virtual CWindow* CloneWindow() const { return new CWindow(*this); }

    // The tool-tip text centred under a point of the window's coordinates, kept inside the window.
    virtual void ShowToolTip(const Point& point, const std::u16string& text);
    virtual void HideToolTip();

    misc::CPtr<CWindow> GetModal() const { return m_Modal; }
    // The window that shows this one modally; null once it dropped it or died.
    CWindow* GetParentWindow() const { return m_ParentWindow; }
    const misc::CPtr<CImageWidget>& GetBackground() const { return m_Background; }
    const misc::CPtr<CLabelWidget>& GetToolTipLabel() const { return m_ToolTipLabel; }
    const misc::CPtr<CImageWidget>& GetToolTipBackground() const { return m_ToolTipBackground; }

    void DoShowModal(const misc::CPtr<CWindow>& window);
    void DoCloseModal();

protected:
    CWindow(const CWindow& other);

private:
    // slot(target, [point,] base) calls the event's slot on the target, as the widget base's body when
    // base. With a modal window the modal's slot gets the event unless the modal window is disabled or
    // detached, and the event counts as taken; without one, keys go to the focused widget first.
    template <typename Slot> bool RouteKey(Slot slot);
    template <typename Slot> bool RoutePointer(const Point& point, Slot slot);
    // Drops the modal window and its link back here.
    void DropModal();
    void LoadBackground(const core::CSettingsGroup& windowTemplate);
    void LoadToolTip(const core::CSettingsGroup& windowTemplate, const core::CSettingsGroup& templates);
    // The sound and the effect of an opening or closing; the effect name is consumed.
    void PlayAndStart(const IdString& sound, std::u16string& effect);
    void DragTo(const Point& point);

    CWindow* m_ParentWindow = nullptr; // not a holder
    misc::CPtr<CWindow> m_Modal;
    misc::CPtr<CWidget> m_FocusedWidget;
    misc::CPtr<CImageWidget> m_Background;
    misc::CPtr<CImageWidget> m_ToolTipBackground; // not a child
    std::array<int32_t, 4> m_ToolTipInsets{};     // left, right, top, bottom
    misc::CPtr<CLabelWidget> m_ToolTipLabel;      // not a child
    bool m_Moveable = true;
    bool m_Dragging = false;
    core::CVector2 m_DragStart;
    std::u16string m_ShowEffect;
    std::u16string m_HideEffect;
    IdString m_OpenSound;
    IdString m_CloseSound;
    int32_t m_TileStepX = 0; // 0: no rounding in that axis
    int32_t m_TileStepY = 0;
};

} // namespace vx::gui
