#pragma once

#include "vx/misc/String.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vx::core
{
class CSettingsGroup;
}

namespace vx::graphics
{

class CRenderPipelineControl;

// The render effects defined by data: reads an effects file once and makes a fresh effect object for an
// effect name on request. The file's root "RenderEffects" holds "effect" elements (attributes "id" and
// "class", the effect's settings) and "group" elements that only organise them, to any depth.
class CRenderEffectsRegistry
{
public:
    using EffectCreator = std::unique_ptr<CRenderPipelineControl> (*)();

    static constexpr const char16_t* DefaultPath = u"properties/render_effects.xml";

    // The process's registry, reading DefaultPath on first use; or the one a test put in its place.
    static CRenderEffectsRegistry& Instance();
    // Puts a registry in the place of the process's one (null gives it back); answers the one it replaced.
    static CRenderEffectsRegistry* ReplaceInstance(CRenderEffectsRegistry* registry);

    // Registers the ten classes, then loads the file.
    explicit CRenderEffectsRegistry(const std::u16string& path);
    ~CRenderEffectsRegistry();
    CRenderEffectsRegistry(const CRenderEffectsRegistry&) = delete;
    CRenderEffectsRegistry& operator=(const CRenderEffectsRegistry&) = delete;

    // A new effect with the stored settings, or null (logged): an unknown name or class, or an effect that
    // contains itself through its composite children.
    std::unique_ptr<CRenderPipelineControl> CreateEffect(const IdString& name);

    bool LoadEffects(const std::u16string& path);
    bool RegisterGroup(const core::CSettingsGroup& element);
    void RegisterEffect(const core::CSettingsGroup& element);

    size_t GetEffectCount() const { return m_Effects.size(); }
    const std::vector<IdString>& GetClassNames() const { return m_ClassNames; }

private:
    std::map<IdString, EffectCreator, StringLess> m_Classes;
    std::vector<IdString> m_ClassNames; // registration order
    std::map<IdString, std::shared_ptr<core::CSettingsGroup>, StringLess> m_Effects;
    std::vector<IdString> m_Creating; // the effects being created, outermost first
};

// The registry's CreateEffect: the form widgets, scene objects and composites use.
std::unique_ptr<CRenderPipelineControl> CreateRenderEffect(CRenderEffectsRegistry& registry,
                                                           const IdString& name);

} // namespace vx::graphics
