/*
 * Creates GUI effects by kind name through registered creator functions. An unknown kind is logged
 * and aborts the process, so callers get no "not found" result to check.
 */
#include "vx/gui/GuiEffectRegistry.h"

#include "vx/gui/Effect.h"
#include "vx/misc/Log.h"
#include "vx/misc/TextConversion.h"

#include <cstdlib>

namespace vx::gui
{

CGuiEffectRegistry& CGuiEffectRegistry::Instance()
{
    // Never deleted, so it stays usable while other statics are being destroyed.
    static auto* s_Registry = new CGuiEffectRegistry();
    return *s_Registry;
}

misc::CPtr<CEffect> CGuiEffectRegistry::Create(const std::u16string& kind) const
{
    const Creator* creator = m_Kinds.Find({kind});
    if (!creator)
    {
        VX_LOG("gui", misc::LogError, "GUI effect kind '%s' is not registered", misc::WideToUtf8(kind).c_str());
        std::abort();
    }
    return (*creator)();
}

} // namespace vx::gui
