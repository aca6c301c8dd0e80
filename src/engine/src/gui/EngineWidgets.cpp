#include "vx/gui/EngineWidgets.h"

#include "vx/gui/ButtonWidget.h"
#include "vx/gui/CheckboxWidget.h"
#include "vx/gui/ClipButtonWidget.h"
#include "vx/gui/ClipWidget.h"
#include "vx/gui/ComboBoxWidget.h"
#include "vx/gui/DragBoxWidget.h"
#include "vx/gui/EditWidget.h"
#include "vx/gui/FlashWidget.h"
#include "vx/gui/ImageBoxWidget.h"
#include "vx/gui/ImageWidget.h"
#include "vx/gui/LabelWidget.h"
#include "vx/gui/ListWidget.h"
#include "vx/gui/ProgressBarWidget.h"
#include "vx/gui/RenderControlWidget.h"
#include "vx/gui/ScrollWidget.h"
#include "vx/gui/SliderWidget.h"
#include "vx/gui/TabWidget.h"
#include "vx/gui/TableWidget.h"
#include "vx/gui/ViewWidget.h"
#include "vx/gui/Widget.h"
#include "vx/gui/WidgetFactory.h"

namespace vx::gui
{
namespace
{

template <typename T> CWidget* Create()
{
    return new T();
}

struct SEngineKind
{
    const char* name;
    CWidget* (*create)();
};

// The engine's kinds, registered in this order.
constexpr SEngineKind s_EngineKinds[] = {
    {"label_widget", &Create<CLabelWidget>},
    {"image_widget", &Create<CImageWidget>},
    {"button_widget", &Create<CButtonWidget>},
    {"checkbox_widget", &Create<CCheckboxWidget>},
    {"scroll_widget", &Create<CScrollWidget>},
    {"list_widget", &Create<CListWidget>},
    {"combobox_widget", &Create<CComboBoxWidget>},
    {"edit_widget", &Create<CEditWidget>},
    {"slider_widget", &Create<CSliderWidget>},
    {"tab_widget", &Create<CTabWidget>},
    {"table_widget", &Create<CTableWidget>},
    {"image_box_widget", &Create<CImageBoxWidget>},
    {"progress_bar_widget", &Create<CProgressBarWidget>},
    {"clip_widget", &Create<CClipWidget>},
    {"drag_box_widget", &Create<CDragBoxWidget>},
    {"box_widget", &Create<CWidget>},
    {"render_control_widget", &Create<CRenderControlWidget>},
    {"clip_button_widget", &Create<CClipButtonWidget>},
    {"view_widget", &Create<CViewWidget>},
    {"flash_widget", &Create<CFlashWidget>},
};

} // namespace

void RegisterEngineWidgets()
{
    CWidgetFactory& factory = CWidgetFactory::Instance();
    for (const SEngineKind& kind : s_EngineKinds)
        factory.Register(IdString(kind.name), CWidgetFactory::Creator(kind.create));
}

} // namespace vx::gui
