/*
 * Makes widgets by kind name from creators that must be registered first; asking for an unknown
 * kind logs an error and ends the program.
 */
#include "vx/gui/WidgetFactory.h"

#include "vx/misc/Log.h"
#include "vx/gui/Widget.h"

#include <cstdlib>

namespace vx::gui
{

CWidgetFactory& CWidgetFactory::Instance()
{
    // Never deleted, so it can still be used while other statics are destroyed.
    static auto* s_Factory = new CWidgetFactory();
    return *s_Factory;
}

void CWidgetFactory::Register(std::span<const SKind> kinds)
{
    for (const SKind& kind : kinds)
        Register(IdString(kind.m_Name), Creator(kind.m_Create));
}

misc::CPtr<CWidget> CWidgetFactory::Create(const IdString& kind) const
{
    const Creator* creator = m_Kinds.Find(kind);
    if (!creator)
    {
        VX_LOG("gui", misc::LogError, "Widget kind '%s' is not registered", kind.CStr());
        std::abort();
    }
    return (*creator)();
}

} // namespace vx::gui
