#include "vx/misc/Random.h"

namespace vx::misc
{
namespace
{
thread_local uint32_t t_State = 1;
} // namespace

void Srand(uint32_t seed)
{
    t_State = seed;
}

int Rand()
{
    t_State = t_State * 214013u + 2531011u;
    return static_cast<int>((t_State >> 16) & 0x7FFF);
}

} // namespace vx::misc
