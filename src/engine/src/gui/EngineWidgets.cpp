/*
 * Ties the name of each built-in widget kind to a creator for its class and hands the whole table
 * to the shared widget factory in one call. The table is a compile-time constant, so it is
 * complete before dynamic initialisation starts. The strings are the kind names and are
 * independent of the class names: "box_widget", for example, builds a plain CWidget. Adding a kind
 * takes one row plus the include for its class.
 */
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

// The engine's kinds, registered in this order.
constexpr CWidgetFactory::SKind s_EngineKinds[] = {
    {"label_widget", &CWidgetFactory::New<CLabelWidget>},
    {"image_widget", &CWidgetFactory::New<CImageWidget>},
    {"button_widget", &CWidgetFactory::New<CButtonWidget>},
    {"checkbox_widget", &CWidgetFactory::New<CCheckboxWidget>},
    {"scroll_widget", &CWidgetFactory::New<CScrollWidget>},
    {"list_widget", &CWidgetFactory::New<CListWidget>},
    {"combobox_widget", &CWidgetFactory::New<CComboBoxWidget>},
    {"edit_widget", &CWidgetFactory::New<CEditWidget>},
    {"slider_widget", &CWidgetFactory::New<CSliderWidget>},
    {"tab_widget", &CWidgetFactory::New<CTabWidget>},
    {"table_widget", &CWidgetFactory::New<CTableWidget>},
    {"image_box_widget", &CWidgetFactory::New<CImageBoxWidget>},
    {"progress_bar_widget", &CWidgetFactory::New<CProgressBarWidget>},
    {"clip_widget", &CWidgetFactory::New<CClipWidget>},
    {"drag_box_widget", &CWidgetFactory::New<CDragBoxWidget>},
    {"box_widget", &CWidgetFactory::New<CWidget>},
    {"render_control_widget", &CWidgetFactory::New<CRenderControlWidget>},
    {"clip_button_widget", &CWidgetFactory::New<CClipButtonWidget>},
    {"view_widget", &CWidgetFactory::New<CViewWidget>},
    {"flash_widget", &CWidgetFactory::New<CFlashWidget>},
};

} // namespace

// Nothing here registers the kinds at static initialisation, so the caller picks the moment: it
// has to come before the first request for one of these names.
void RegisterEngineWidgets()
{
    CWidgetFactory::Instance().Register(s_EngineKinds);
}

} // namespace vx::gui
