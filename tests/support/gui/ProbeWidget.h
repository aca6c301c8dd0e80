#pragma once

#include "vx/core/Color.h"
#include "vx/gui/Widget.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vx::test
{

// A widget that writes every hook and slot it sees into a shared log, answers as scripted and can run a
// scripted action inside any hook. Lines read "<name> <Hook>[ (x,y)][ args][ hit|listener]"; Render adds
// the renderer's state: "<name> Render at (x,y) color (r,g,b,a) clip (left,top)-(right,bottom)|none",
// with the transform's translation and the clip's bounds in pixels. Without a log it records nothing and
// allocates nothing.
class CProbeWidget : public gui::CWidget
{
public:
    using Log = std::vector<std::string>;
    using Action = std::function<void(CProbeWidget&)>;

    CProbeWidget(Log* log, std::string name, uint32_t layer = 0, uint32_t eventMask = 0);
    // A square of the size at the position.
    static misc::CPtr<CProbeWidget> Make(Log* log, std::string name, float x = 0, float y = 0, float size = 0,
                                         uint32_t layer = 0, uint32_t eventMask = 0);

    bool OnChar(uint16_t character, uint32_t modifiers, uint32_t keyData, bool listener) override;
    bool OnKeyDown(uint32_t key, uint32_t modifiers, uint32_t keyData, bool listener) override;
    bool OnKeyUp(uint32_t key, uint32_t modifiers, uint32_t keyData, bool listener) override;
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

    void OnHiddenChanged(bool hidden) override;
    void OnDisabledChanged(bool disabled) override;
    void OnEvent(std::string_view name, gui::CWidget* sender) override;
    void OnParentResized(float oldParentWidth, float oldParentHeight) override;
    bool LoadTextures() override;
    void Render(graphics::CRenderer& renderer) override;
    void OnUpdate() override;
    gui::CWidget* Clone() const override { return new CProbeWidget(*this); }
    void OnCloned(const gui::CBaseWidget& source) override;

    // Runs the action at every call of the hook ("Update", "Render", a slot's name as logged, ...).
    void On(std::string hook, Action action);

    // The event bits of the slots that take their event; the others pass it to the children first.
    uint32_t m_Takes = 0;
    // LoadTextures answers false this many more times.
    int m_NotReady = 0;
    // Render fills the widget's rectangle with it first; alpha 0 fills nothing.
    core::CColor m_Fill = core::CColor(0, 0, 0, 0);
    // Whether the flag notifications and OnParentResized are logged (the tree's own walks are).
    bool m_LogNotices = true;

protected:
    CProbeWidget(const CProbeWidget& other) = default;

private:
    // Logs "<hook><describe()> hit|listener", runs the hook's actions, then answers m_Takes for the event,
    // else what base() (the base body) answers.
    template <typename Describe, typename Base>
    bool Slot(const char* hook, bool listener, uint32_t eventBit, Describe describe, Base base);
    void Note(const char* hook, const std::string& details);
    void RunActions(const char* hook);

    Log* m_Log;
    std::string m_Name;
    std::vector<std::pair<std::string, Action>> m_Actions;
};

// Registers the kind "probe_widget": a probe without log that fills its rectangle in its colour, so that
// GUI XML can build pictures of layouts.
void RegisterProbeKind();

// Actions for CProbeWidget::On.
CProbeWidget::Action AddSibling(misc::CPtr<gui::CWidget> sibling);
CProbeWidget::Action ClearParent();
CProbeWidget::Action Detach();
CProbeWidget::Action Relayer(uint32_t layer);

} // namespace vx::test
