/*
 * Reads the settings of button tweens into freshly allocated structures. Both public loaders pass
 * a table that pairs attribute names with float members to one shared template, which finds the
 * effect element by id and fills the members in turn. The caller owns the result and has to check
 * it for null.
 */
#include "Common/UI/TweenEffects.h"

#include "vx/core/SettingsGroup.h"
#include "vx/fs/ApplicationInfo.h"
#include "vx/misc/Assert.h"
#include "vx/misc/Log.h"

#include <initializer_list>
#include <utility>

namespace game
{
namespace
{

using vx::core::CSettingsGroup;

const vx::IdString s_ConfigName("config");
const vx::IdString s_TweenEffectsName("tween_effects");
const vx::IdString s_EffectName("effect");
const vx::IdString s_IdKey("id");

// The result points into the application settings and is not owned by the caller. The warning is
// logged only when the list exists but lacks the id; a missing list is met by the assertion
// instead.
const CSettingsGroup* FindEffect(std::string_view id)
{
    const CSettingsGroup* config = vx::fs::CApplicationInfo::Instance().GetSettings().FindChild(s_ConfigName, false);
    const CSettingsGroup* effects = config ? config->FindChild(s_TweenEffectsName, false) : nullptr;
    VX_ASSERT_MSG(effects, u"tag");
    const CSettingsGroup* effect = effects ? effects->FindChildByAttribute(s_EffectName, s_IdKey, id, false) : nullptr;
    // A string_view need not end in a zero, so the length is passed along with the pointer.
    if (effects && !effect)
        VX_LOG("gui", vx::misc::LogWarning, "Tween effect '%.*s' is not in tween_effects; the button goes without it",
               static_cast<int>(id.size()), id.data());
    return effect;
}

// The pointers to members let one loop serve both structures; a new float setting needs just a
// member and a pair in the table.
template <typename Config>
std::unique_ptr<Config> LoadConfig(std::string_view id,
                                   std::initializer_list<std::pair<const char*, float Config::*>> keys)
{
    const CSettingsGroup* effect = FindEffect(id);
    if (!effect)
        return nullptr;
    auto config = std::make_unique<Config>();
    for (const auto& [key, member] : keys)
        effect->ReadFloat(vx::IdString(key), (*config).*member);
    return config;
}

} // namespace

std::unique_ptr<CNormalEffectConfig> LoadNormalEffectConfig(std::string_view id)
{
    return LoadConfig<CNormalEffectConfig>(id, {{"time", &CNormalEffectConfig::m_Time},
                                                {"vertical", &CNormalEffectConfig::m_Vertical},
                                                {"horizontal", &CNormalEffectConfig::m_Horizontal},
                                                {"delay", &CNormalEffectConfig::m_Delay}});
}

std::unique_ptr<CScaleEffectConfig> LoadScaleEffectConfig(std::string_view id)
{
    return LoadConfig<CScaleEffectConfig>(id, {{"delay", &CScaleEffectConfig::m_Delay},
                                               {"time", &CScaleEffectConfig::m_Time},
                                               {"scale_low", &CScaleEffectConfig::m_ScaleLow},
                                               {"scale_high", &CScaleEffectConfig::m_ScaleHigh}});
}

} // namespace game
