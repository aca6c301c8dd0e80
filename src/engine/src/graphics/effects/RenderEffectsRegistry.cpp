/*
 * Keeps effect definitions from an XML file by id and builds a new effect object on each
 * successful request. The constructor fills the table of class names and creators, then loads the
 * file. CreateEffect finds the definition, looks up its class, constructs the object and lets it
 * read the stored settings. That last step may ask the registry for further effects, so the names
 * being built are tracked to stop endless recursion.
 */
#include "vx/graphics/effects/RenderEffectsRegistry.h"

#include "vx/core/Settings.h"
#include "vx/fs/SettingsXml.h"
#include "vx/graphics/effects/BlurredShadowEffect.h"
#include "vx/graphics/effects/ColorizeEffect.h"
#include "vx/graphics/effects/CompositeEffect.h"
#include "vx/graphics/effects/GaussianBlurEffect.h"
#include "vx/graphics/effects/GrayscaleEffect.h"
#include "vx/graphics/effects/OutlineEffect.h"
#include "vx/graphics/effects/RenderMaskEffect.h"
#include "vx/graphics/effects/RenderPipelineControl.h"
#include "vx/graphics/effects/SaturationEffect.h"
#include "vx/graphics/effects/ShadowEffect.h"
#include "vx/misc/Log.h"
#include "vx/misc/PathString.h"
#include "vx/misc/TextConversion.h"

#include <algorithm>

namespace vx::graphics
{
namespace
{

// Gives the effect classes one common function signature, so plain function pointers can sit in
// the table below.
template <typename T> std::unique_ptr<CRenderPipelineControl> Create()
{
    return std::make_unique<T>();
}

struct SClass
{
    const char* name;
    CRenderEffectsRegistry::EffectCreator creator;
};

// The names are the values an effect's "class" attribute may take.
const SClass s_Classes[] = {
    {"basic", &Create<CRenderPipelineControl>},      {"colorize", &Create<CColorizeEffect>},
    {"composite", &Create<CCompositeEffect>},        {"blurred_shadow", &Create<CBlurredShadowEffect>},
    {"gaussian_blur", &Create<CGaussianBlurEffect>}, {"grayscale", &Create<CGrayscaleEffect>},
    {"render_mask", &Create<CRenderMaskEffect>},     {"outline", &Create<COutlineEffect>},
    {"saturation", &Create<CSaturationEffect>},      {"shadow", &Create<CShadowEffect>},
};

// Not owned: nothing here deletes it, so whoever installs a registry must keep it alive until it
// is replaced.
CRenderEffectsRegistry* s_Replacement = nullptr;

} // namespace

// The default registry is built, and its file read, on the first call made without a replacement
// installed.
CRenderEffectsRegistry& CRenderEffectsRegistry::Instance()
{
    if (s_Replacement)
        return *s_Replacement;
    static CRenderEffectsRegistry s_Registry(DefaultPath);
    return s_Registry;
}

// Returns the previous replacement, or null if there was none, so a caller can put it back later.
// Passing null makes Instance() use the default registry again.
CRenderEffectsRegistry* CRenderEffectsRegistry::ReplaceInstance(CRenderEffectsRegistry* registry)
{
    std::swap(registry, s_Replacement);
    return registry;
}

CRenderEffectsRegistry::CRenderEffectsRegistry(const std::u16string& path)
{
    for (const SClass& entry : s_Classes)
    {
        m_Classes[IdString(entry.name)] = entry.creator;
        m_ClassNames.emplace_back(entry.name);
    }
    LoadEffects(path);
}

CRenderEffectsRegistry::~CRenderEffectsRegistry() = default;

bool CRenderEffectsRegistry::LoadEffects(const std::u16string& path)
{
    core::CSettings settings;
    const core::CSettingsGroup* root = nullptr;
    if (fs::LoadSettingsXml(settings, CPathString(path)))
        root = settings.FindChild(IdString("RenderEffects"), false);
    if (!root)
    {
        VX_LOG("graphics", misc::LogWarning, "Can not load effects from '%s'",
               misc::WideToUtf8(path).c_str());
        return false;
    }
    return RegisterGroup(*root);
}

// Groups are flattened: an effect inside nested groups is registered under its own id alone.
// Elements with other names are skipped, and the result is true even if nothing was registered.
bool CRenderEffectsRegistry::RegisterGroup(const core::CSettingsGroup& element)
{
    for (const core::CSettingsGroup::Ptr& child : element.Children())
    {
        const std::string_view name = child->Name().Text();
        if (name == "effect")
            RegisterEffect(*child);
        else if (name == "group")
            RegisterGroup(*child);
    }
    return true;
}

// An effect without an id is ignored, and a later one with the same id replaces the earlier. The
// class is not checked until CreateEffect.
void CRenderEffectsRegistry::RegisterEffect(const core::CSettingsGroup& element)
{
    const IdString id = element.GetAttributeId(IdString("id"));
    if (id.IsEmpty())
        return;
    // The settings tree is a local of LoadEffects and ends with it, so the registry needs its own
    // copy.
    auto copy = std::make_shared<core::CSettingsGroup>();
    element.CopyTo(*copy);
    m_Effects[id] = std::move(copy);
}

std::unique_ptr<CRenderPipelineControl> CRenderEffectsRegistry::CreateEffect(const IdString& name)
{
    const auto effect = m_Effects.find(name);
    if (effect == m_Effects.end())
    {
        VX_LOG("graphics", misc::LogWarning, "Can not find effect '%s'", name.CStr());
        return nullptr;
    }
    const IdString className = effect->second->GetAttributeId(IdString("class"));
    const auto creator = m_Classes.find(className);
    if (creator == m_Classes.end())
    {
        VX_LOG("graphics", misc::LogWarning, "Can not find class '%s' for effect '%s'", className.CStr(),
               name.CStr());
        return nullptr;
    }
    // Catches indirect cycles too: if a contains b and b contains a, the inner request for a finds
    // it in the list and gets null.
    if (std::find(m_Creating.begin(), m_Creating.end(), name) != m_Creating.end())
    {
        VX_LOG("graphics", misc::LogWarning, "Can not create effect '%s': it contains itself", name.CStr());
        return nullptr;
    }
    // The stored group stays alive even if a nested creation were to change the map.
    const std::shared_ptr<core::CSettingsGroup> settings = effect->second;
    // The name must be listed before LoadSettings runs, since nested requests arrive from there,
    // and removed after it so the effect can be created again.
    m_Creating.push_back(name);
    std::unique_ptr<CRenderPipelineControl> created = creator->second();
    created->LoadSettings(*settings);
    m_Creating.pop_back();
    return created;
}

std::unique_ptr<CRenderPipelineControl> CreateRenderEffect(CRenderEffectsRegistry& registry,
                                                           const IdString& name)
{
    return registry.CreateEffect(name);
}

} // namespace vx::graphics
