#pragma once

#include "vx/sound/SoundType.h"
#include "vx/sound/SoundsFactory.h"

#include "support/ResTestSupport.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace vx::sound
{

class CBaseAudioManager;

// Sound types loaded into a sounds factory of their own, installed with the audio manager as the process's
// while they live; released (their sounds stopped) before the globals are cleared.
class CSoundTypes
{
public:
    using Attributes = std::vector<std::pair<const char*, const char*>>;

    explicit CSoundTypes(CBaseAudioManager& audio);
    ~CSoundTypes();
    CSoundTypes(const CSoundTypes&) = delete;
    CSoundTypes& operator=(const CSoundTypes&) = delete;

    // A type of the name with the asset attributes ("max_concurrent_sound_play" is 8 unless given) over the
    // data, which must outlive the type; 16 bytes of nothing without it.
    CSoundType& Add(const char* name, const Attributes& attributes = {},
                    const std::vector<uint8_t>* data = nullptr);

    CSoundsFactory& Factory() { return m_Factory; }

private:
    test::CInstalledManager m_Resources;
    CSoundsFactory m_Factory;
};

} // namespace vx::sound
