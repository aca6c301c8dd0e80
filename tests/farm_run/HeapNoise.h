#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace game::test
{

// A changing set of live heap blocks of varying sizes, so that objects made between two churns land at
// other addresses than in a run without it. Off, it does nothing.
class CHeapNoise
{
public:
    explicit CHeapNoise(bool on);

    // A few blocks more, one of the older ones freed.
    void Churn();

private:
    static constexpr size_t MaxBlocks = 256;

    bool m_On;
    size_t m_Turn = 0;
    std::vector<std::unique_ptr<char[]>> m_Blocks;
};

} // namespace game::test
