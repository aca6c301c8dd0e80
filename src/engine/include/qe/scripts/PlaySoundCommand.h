#pragma once

#include "qe/scripts/CommandBase.h"
#include "qe/scripts/CommandParameters.h"
#include "qe/scripts/CommandRecord.h"

#include <cstdint>

namespace qe::scripts
{

// "play_sound": (sound) plays the sound and is done; (time in ms, sound) plays it and fades it out over
// 300 ms once the time has passed, except that a time of exactly -1 lets it play on. The sound type's own
// pan, volume, priority and repeat count apply.
class CPlaySoundCommand final : public CCommandBase
{
public:
    static constexpr CCommandParameters Parameters{{ParameterKind::Text},
                                                   {ParameterKind::Integer, ParameterKind::Text}};
    static constexpr float FadeOutMs = 300.0f;

    CPlaySoundCommand(const CCommandRecord& record, CScene& scene);
    void Update() override;

private:
    int32_t m_Remaining = -1;
    int32_t m_SoundId = -1;
};

} // namespace qe::scripts
