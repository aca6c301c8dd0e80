#pragma once

#include "vx/core/TimerHandle.h"
#include "vx/graphics/Image.h"
#include "vx/gui/ImageWidget.h"
#include "vx/gui/LabelWidget.h"
#include "vx/gui/Widget.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vx::gui
{

// A box with a check mark and a text beside it. A press toggles it at once (there is no press-and-release
// rule), plays its sounds and raises "check_changed"; hovering raises "overed" and "lost_over". The mark
// can fade in and out over a check time; a disabled check box shows its gray box or gray mark.
class CCheckboxWidget : public CWidget
{
public:
    static constexpr std::string_view EventCheckChanged = "check_changed";
    static const IdString BoxId;
    static const IdString CheckId;
    static const IdString GrayBoxId;
    static const IdString GrayCheckId;
    static const IdString LabelId;

    enum TextLocation : int32_t
    {
        TextLeftOfBox = 0,
        TextRightOfBox = 1,
    };

    // The registry's check box: no images, no text, no id.
    CCheckboxWidget();
    // The mark starts invisible (alpha 0) until loading gives fresh images.
    CCheckboxWidget(const graphics::CImage& box, const graphics::CImage& check, const std::u16string& text,
                    const IdString& id);
    ~CCheckboxWidget() override;

    // Shows or hides the mark (or starts its fade), then raises "check_changed" when notify is set.
    void SetChecked(bool checked, bool notify);
    bool IsChecked() const { return m_Checked; }
    bool IsHovered() const { return m_Hovered; }
    // Sizes the label to its text and the box's height and places box, mark and label by the text location.
    void ArrangeParts();
    const misc::CPtr<CImageWidget>& GetBox() const { return m_BoxImage; }
    const misc::CPtr<CImageWidget>& GetCheck() const { return m_CheckImage; }
    const misc::CPtr<CImageWidget>& GetGrayBox() const { return m_GrayBoxImage; }
    const misc::CPtr<CImageWidget>& GetGrayCheck() const { return m_GrayCheckImage; }
    const misc::CPtr<CLabelWidget>& GetLabel() const { return m_Label; }
    int32_t GetCheckTime() const { return m_CheckTime; }

    // The box's texture size widened by the label's current width; (0, 0) without a box.
    core::CVector2 GetContentSize() const override;
    bool OnMouseMove(const Point& point, uint32_t modifiers, bool listener) override;
    // Any button toggles in the hit-tested delivery; the parts never get the press.
    bool OnMouseDown(const Point& point, int button, uint32_t modifiers, bool listener) override;
    void LoadFromXml(const core::CSettingsGroup& group, const core::CSettingsGroup& templates) override;
    // Swaps the gray parts in or out by the widget's disabled flag, then draws.
    void Render(graphics::CRenderer& renderer) override;
    void OnUpdate() override;
    CWidget* Clone() const override { return new CCheckboxWidget(*this); }
    void OnCloned(const CBaseWidget& source) override;
    res::Result CollectDependencies(std::vector<IdString>& out, const IdString& assetId) override;

    // "check_changed" on the parent.
    virtual void RaiseChanged();

    int32_t m_TextLocation = TextRightOfBox;
    float m_Indent = 0.0f;      // between the text and the box
    IdString m_CheckSound;      // every toggle
    IdString m_CheckTrueSound;  // after a toggle to checked
    IdString m_CheckFalseSound; // after a toggle to unchecked

protected:
    // The settings with a fresh timer, without parts until OnCloned.
    CCheckboxWidget(const CCheckboxWidget& other);

private:
    void SwapGrayParts();
    // The mark's alpha at the fade's point; nothing without a check time.
    void ShowFade();
    void RemoveParts();

    bool m_Hovered = false;
    bool m_Checked = false;
    misc::CPtr<CImageWidget> m_BoxImage;
    misc::CPtr<CImageWidget> m_CheckImage;
    misc::CPtr<CImageWidget> m_GrayBoxImage;
    misc::CPtr<CImageWidget> m_GrayCheckImage;
    misc::CPtr<CLabelWidget> m_Label;
    core::CTimerHandle m_FadeTimer; // +1 toward checked, -1 toward unchecked; paused without a check time
    int32_t m_CheckTime = 0;        // ms of the mark's fade; 0 shows and hides it at once
};

} // namespace vx::gui
