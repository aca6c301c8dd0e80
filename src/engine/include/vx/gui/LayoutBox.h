#pragma once

#include "vx/core/Vector2.h"
#include "vx/gui/BaseWidget.h"
#include "vx/gui/Insets.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace vx::core
{
class CSettingsGroup;
}

namespace vx::gui
{

// How a widget shares its space among its children, in the manner of a box model: one box per widget
// (holding a plain link to it) and one per "hbox", "vbox" and "spacer" element (without widget). Boxes size
// their children from the top down (Distribute), grow to their content from the bottom up (Fit) and place
// the children along their axis (DoArrange). The main size of a box is its width in a horizontal parent
// box, its height in a vertical one; the other is its cross size. A box is in its parent's flow unless
// m_AbsPos is set. A box whose widget died acts as a box without widget, of size 0.
class CBaseWidget::CLayoutBox
{
public:
    using Ptr = std::shared_ptr<CLayoutBox>;

    static constexpr uint32_t PackStart = 0;
    static constexpr uint32_t PackCenter = 1;
    static constexpr uint32_t PackEnd = 2;
    static constexpr uint32_t AlignStretch = 0;
    static constexpr uint32_t AlignStart = 1;
    static constexpr uint32_t AlignCenter = 2;
    static constexpr uint32_t AlignEnd = 3;

    explicit CLayoutBox(CBaseWidget* widget) : m_Widget(widget) {}
    CLayoutBox(const CLayoutBox&) = delete;
    CLayoutBox& operator=(const CLayoutBox&) = delete;

    // The box's attributes, its named child "insets", then its child elements in document order: nested
    // boxes, and widgets of the registered kinds, which become children of `owner`.
    void Load(const core::CSettingsGroup& group, const core::CSettingsGroup& templates, CBaseWidget& owner);
    // "anchor": a keyword for the widget's point, then ",keyword" for the parent's, or "%f %f, %f %f".
    void LoadAnchor(const core::CSettingsGroup& group);

    // Re-read from the widget first, when there is one.
    core::CVector2 GetSize();
    // Never below the minimum; a widget lays out its own box, a box without widget distributes.
    void SetSize(float width, float height);
    // Sizes the child boxes from this box's size.
    void Distribute();
    // Every box of the subtree, bottom up, takes the size of its children and content.
    void Fit();
    // Positions the widgets; children of a box with widget are placed in that widget's coordinates.
    void DoArrange(float offsetX, float offsetY, bool positionSelf, bool arrangeAll);
    void Arrange();
    // Arrange that also places the boxes with m_AbsPos.
    void ArrangeAll();
    // The size Fit would give, changing nothing but the widget's size read.
    core::CVector2 Measure();

    // A null box is ignored.
    void AddChildBox(const Ptr& box);
    // Every entry equal to the box, at any depth.
    void RemoveChildBox(const Ptr& box);
    // The box tree of a deep clone: the widgets of the child boxes are cloned into `root`, whose children
    // are then put in the source's order. Null when root is null or newWidget is neither null nor root.
    Ptr CloneTree(CBaseWidget* newWidget, CBaseWidget* root) const;

    // Whether a box of the subtree below this one lays out the widget.
    bool LaysOut(const CBaseWidget& widget) const;
    // The box no longer lays out its widget (the widget is going away).
    void ForgetWidget();

    CBaseWidget* m_Widget; // not a holder
    std::vector<Ptr> m_Children;
    core::CVector2 m_Size;
    core::CVector2 m_MinSize; // from "width" and "height"; only grows
    bool m_Horizontal = true;
    bool m_AbsPos = false;
    uint32_t m_Pack = PackStart;
    uint32_t m_Align = AlignStretch;
    uint32_t m_Flex = 0; // share of the parent box's free main-axis space; 0 is a fixed size
    CInsets m_Insets;
    // Fractions of the widget's and of its parent's size; both set or neither.
    std::optional<core::CVector2> m_SelfAnchor;
    std::optional<core::CVector2> m_ParentAnchor;

private:
    // Sums over the child boxes in the flow.
    struct SFlow
    {
        float m_TotalFlex = 0.0f;
        float m_Fixed = 0.0f;       // main sizes of the fixed boxes
        float m_Cross = 0.0f;       // the largest cross size
        float m_MainPerFlex = 0.0f; // the largest main size per unit of flex among the flex boxes
        bool m_Any = false;
    };

    // Asks sizeOf(child) of every child box, in order, and sums the answers of those in the flow.
    template <typename SizeOf> SFlow SumFlow(SizeOf sizeOf) const;
    // Insets plus the flow's content, grown to the widget's content size.
    core::CVector2 FlowSize(const SFlow& flow);
    // The widget's insets (zeros while it is detached) into m_Insets.
    void CopyWidgetInsets();
    void LoadChildren(const core::CSettingsGroup& group, const core::CSettingsGroup& templates,
                      CBaseWidget& owner);
    void LoadInsets(const core::CSettingsGroup& group);
};

} // namespace vx::gui
