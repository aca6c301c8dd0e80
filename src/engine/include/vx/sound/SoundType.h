#pragma once

#include "vx/fs/FileData.h"

#include <cstdint>

namespace vx::sound
{

// The playing parameters and encoded data of one sound asset. The sounds factory fills it and owns the
// data; the audio manager plays sounds from it.
class CSoundType
{
public:
    uint8_t m_Group = 0;
    float m_Volume = 100.0f;
    uint8_t m_RepeatCount = 1;
    uint8_t m_MaxConcurrentPlays = 255;
    float m_ConcurrentPlayDelay = -1.0f; // ms between starts; negative: no minimum
    fs::CFileData m_FileData;            // the encoded sound
};

} // namespace vx::sound
