#include "vx/gui/EngineWidgets.h"

#include "vx/gui/ButtonWidget.h"
#include "vx/gui/CheckboxWidget.h"
#include "vx/gui/ClipButtonWidget.h"
#include "vx/gui/ClipWidget.h"
#include "vx/gui/EditWidget.h"
#include "vx/gui/ImageWidget.h"
#include "vx/gui/LabelWidget.h"
#include "vx/gui/ProgressBarWidget.h"
#include "vx/gui/ScrollWidget.h"
#include "vx/gui/SliderWidget.h"
#include "vx/gui/TabWidget.h"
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
    {"tab_widget", &Create<CTabWidget>},
    {"box_widget", &Create<CWidget>},
    {"edit_widget", &Create<CEditWidget>},
    {"clip_widget", &Create<CClipWidget>},
    {"clip_button_widget", &Create<CClipButtonWidget>},
    {"scroll_widget", &Create<CScrollWidget>},
    {"checkbox_widget", &Create<CCheckboxWidget>},
    {"progress_bar_widget", &Create<CProgressBarWidget>},
    {"slider_widget", &Create<CSliderWidget>},
};

} // namespace

void RegisterEngineWidgets()
{
    CWidgetFactory& factory = CWidgetFactory::Instance();
    for (const SEngineKind& kind : s_EngineKinds)
        factory.Register(IdString(kind.name), CWidgetFactory::Creator(kind.create));
}

} // namespace vx::gui
