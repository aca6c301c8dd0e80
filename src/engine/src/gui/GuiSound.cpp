#include "vx/gui/GuiSound.h"

#include "vx/sound/BaseAudioManager.h"

#include <cstdint>

namespace vx::gui
{
namespace
{

// The audio manager's value for "the sound asset's own setting".
constexpr float kAssetPan = -2.0f;
constexpr float kAssetVolume = -2.0f;
constexpr int32_t kAssetPriority = -2;
constexpr int32_t kAssetRepeat = -2;
constexpr float kAssetUnused = -2.0f;

} // namespace

void PlayGuiSound(const IdString& sound)
{
    if (sound::CBaseAudioManager* audio = g_AudioManager)
        audio->PlaySound(sound, kAssetPan, kAssetVolume, kAssetPriority, kAssetRepeat, kAssetUnused);
}

} // namespace vx::gui
