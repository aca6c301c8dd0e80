#include "HeapNoise.h"

namespace game::test
{

CHeapNoise::CHeapNoise(bool on) : m_On(on)
{
    if (m_On)
        m_Blocks.reserve(MaxBlocks + 4);
}

void CHeapNoise::Churn()
{
    if (!m_On)
        return;
    ++m_Turn;
    // Sizes and the freed slot follow the turn, not a random generator: the game's draws stay untouched.
    for (size_t i = 0; i < 3; ++i)
    {
        const size_t size = 16 + (m_Turn * 7919 + i * 104729) % 2048;
        m_Blocks.push_back(std::make_unique<char[]>(size));
        m_Blocks.back()[0] = static_cast<char>(m_Turn);
    }
    const size_t freed = (m_Turn * 31) % m_Blocks.size();
    m_Blocks.erase(m_Blocks.begin() + static_cast<std::ptrdiff_t>(freed));
    if (m_Blocks.size() > MaxBlocks)
        m_Blocks.erase(m_Blocks.begin(), m_Blocks.begin() + 64);
}

} // namespace game::test
