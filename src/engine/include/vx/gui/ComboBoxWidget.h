#pragma once

#include "vx/gui/Widget.h"

#include <cstdint>

namespace vx::gui
{

class CButtonWidget;
class CImageWidget;
class CLabelWidget;
class CListWidget;

// A closed field showing the chosen line's text, with a button at its right end. A press on the field or
// the button drops a list down below the field; picking a line closes it, shows the line's text and raises
// "line_selected" on the parent, and a press anywhere outside closes it. The list is open exactly while it
// is neither hidden nor disabled; the combo box is as high as its button, plus the list while open. Every
// event of a child passes through to the parent first. Until it is loaded it has only its list, and sizes
// itself and passes events on from what it has.
class CComboBoxWidget : public CWidget
{
public:
    // Listens to presses anywhere, to close the list.
    explicit CComboBoxWidget(const IdString& id = IdString());
    ~CComboBoxWidget() override;

    // Opening places the list below the field and raises "list_showed".
    void ShowList(bool show);
    bool IsListOpen() const;
    // Chooses a line of the list, as a pick does; an index not below the line count chooses nothing, one
    // below -1 chooses none.
    void SelectLine(int32_t index);
    // "line_selected" from the combo box to the parent.
    virtual void RaiseChanged();

    // The height is the button's, plus the list's while it is open.
    void SetSize(float width, float height) override;
    core::CVector2 GetContentSize() const override;
    void OnEvent(std::string_view name, CWidget* sender) override;
    bool OnMouseDown(const Point& point, int button, uint32_t modifiers, bool listener) override;
    // The "combobox_template" keys, which style the button, the label and the list, then the element's
    // "list_height", "strings", "selected" and base keys.
    void LoadFromXml(const core::CSettingsGroup& group, const core::CSettingsGroup& templates) override;
    CWidget* Clone() const override { return new CComboBoxWidget(*this); }
    void OnCloned(const CBaseWidget& source) override;
    res::Result CollectDependencies(std::vector<IdString>& out, const IdString& assetId) override;

    static const IdString s_LabelId;
    static const IdString s_ButtonId;
    static const IdString s_BackId;
    static const IdString s_ListId;

    misc::CPtr<CLabelWidget> m_Label;   // the field; null until loaded
    misc::CPtr<CButtonWidget> m_Button; // null until loaded
    misc::CPtr<CImageWidget> m_Back;    // behind the field; null until loaded
    misc::CPtr<CListWidget> m_List;
    IdString m_OpenSound;   // a press on the field opens the list
    IdString m_SelectSound; // a line of the open list is picked

protected:
    // The sounds; the children come with the deep clone.
    CComboBoxWidget(const CComboBoxWidget& other);

private:
    // The parts, sizes and lines from the element and its look; the look is not being loaded already.
    void LoadLook(const core::CSettingsGroup& group, const core::CSettingsGroup& look,
                  const core::CSettingsGroup& templates);
    float ButtonHeight() const;
    float ButtonWidth() const;
    // The list's scroll bar's width, 0 without one.
    float ListBarWidth() const;
};

} // namespace vx::gui
