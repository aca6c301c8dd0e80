/*
 * Yields pseudo-random integers from per-thread state, with draws queued by GiveDraws served first
 * until they run out. Srand reseeds and also discards the queued draws.
 */
#include "vx/misc/Random.h"

#include <cstddef>
#include <utility>

namespace vx::misc
{
namespace
{
thread_local uint32_t t_State = 1;
thread_local std::vector<int> t_GivenDraws;
thread_local size_t t_NextGiven = 0;
} // namespace

void Srand(uint32_t seed)
{
    t_State = seed;
    GiveDraws({});
}

void GiveDraws(std::vector<int> draws)
{
    t_GivenDraws = std::move(draws);
    t_NextGiven = 0;
}

int Rand()
{
    if (t_NextGiven < t_GivenDraws.size())
        return t_GivenDraws[t_NextGiven++] & RandMax;
    t_State = t_State * 214013u + 2531011u;
    return static_cast<int>((t_State >> 16) & 0x7FFF);
}

} // namespace vx::misc
