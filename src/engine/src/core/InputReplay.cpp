#include "vx/core/InputReplay.h"

namespace vx::core
{

void CInputReplay::Load(std::FILE* /*file*/) {}

void CInputReplay::Play(int64_t startTime)
{
    m_StartTime = startTime;
    m_Playing = true;
}

void CInputReplay::Update()
{
    if (m_Playing)
        m_Playing = false; // no recorded events
}

} // namespace vx::core
