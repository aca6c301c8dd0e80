#include "qe/scripts/PlaySoundCommand.h"

#include "qe/scripts/CommandNumbers.h"
#include "vx/sound/BaseAudioManager.h"

namespace qe::scripts
{

namespace
{

// The sound type's own pan, volume, priority and repeat count.
constexpr float TypePan = -2.0f;
constexpr float TypeVolume = -2.0f;
constexpr int32_t TypePriority = -2;
constexpr int32_t TypeRepeatCount = -2;
// A time that lets the sound play on.
constexpr int32_t PlayOn = -1;

int32_t Play(std::string_view name)
{
    if (!g_AudioManager)
        return -1;
    return g_AudioManager->PlaySound(vx::IdString(name), TypePan, TypeVolume, TypePriority, TypeRepeatCount,
                                     0.0f);
}

} // namespace

CPlaySoundCommand::CPlaySoundCommand(const CCommandRecord& record, CScene& scene) : CCommandBase(scene)
{
    m_Done = true;
    const uint32_t count = record.GetParameterCount();
    if (!Parameters.Reads(count))
        return;
    if (count == 1)
    {
        Play(record.GetParameterValue(0));
        return;
    }
    m_Remaining = ReadInteger(record.GetParameterValue(0));
    m_SoundId = Play(record.GetParameterValue(1));
    m_Done = m_Remaining == PlayOn;
}

void CPlaySoundCommand::Update()
{
    if (m_Done)
        return;
    // Not held at 0: a time that starts below 0 stops the sound at the first frame.
    if (m_Remaining > 0)
        m_Remaining -= GetFrameDelta();
    if (m_Remaining > 0)
        return;
    if (g_AudioManager)
        g_AudioManager->StopSound(m_SoundId, FadeOutMs);
    m_Done = true;
}

} // namespace qe::scripts
