#include "vx/misc/String.h"

#include <gtest/gtest.h>

namespace
{
TEST(IdStringTest, HashesOfKnownTexts)
{
    EXPECT_EQ(vx::IdString("abc").Hash(), 0xB193);
}
} // namespace
