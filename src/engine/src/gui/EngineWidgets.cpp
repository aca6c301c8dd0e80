#include "vx/gui/EngineWidgets.h"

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

} // namespace

void RegisterEngineWidgets()
{
    CWidgetFactory& factory = CWidgetFactory::Instance();
    factory.Register(IdString("box_widget"), CWidgetFactory::Creator(&Create<CWidget>));
}

} // namespace vx::gui
