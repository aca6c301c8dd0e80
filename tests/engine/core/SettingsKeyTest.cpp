/*
 * Checks that equal key texts intern to one shared record, which lets keys compare by identity,
 * and how those records lie in memory.
 */
#include "vx/core/SettingsKey.h"

#include <gtest/gtest.h>

namespace vx::core
{
namespace
{

TEST(SettingsKeyTest, EqualTextsInternToOneRecord)
{
    const CSettingsKey a = InternKey(IdString("texture_size"));
    const CSettingsKey b = InternKey(IdString(std::string_view("texture_size")));
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.CStr(), b.CStr());
    EXPECT_EQ(a.Text(), "texture_size");
    EXPECT_TRUE(a.Equals(IdString("texture_size")));
    EXPECT_FALSE(a.Equals(IdString("texture_sizes")));
    EXPECT_EQ(a.Hash(), IdString("texture_size").Hash());
}

TEST(SettingsKeyTest, EmptyKeyHasEmptyText)
{
    const CSettingsKey empty = InternKey(IdString());
    EXPECT_EQ(empty.Size(), 0u);
    EXPECT_STREQ(empty.CStr(), "");
}

// Both texts must be new and interned back to back, or the records would not be neighbours. The
// first text has 16 characters, so the second record starts 25 bytes on, at no aligned offset.
TEST(SettingsKeyTest, RecordsArePackedWithoutAlignment)
{
    const CSettingsKey first = InternKey(IdString("packed_key_one_x"));
    const CSettingsKey second = InternKey(IdString("packed_key_two"));
    // Header of 8 bytes, then the text and its terminator.
    EXPECT_EQ(second.CStr() - first.CStr(), static_cast<ptrdiff_t>(8 + 16 + 1));
}

// Too large a request yields null, and a later small one still succeeds.
TEST(SettingsKeyTest, OversizedRequestIsRefused)
{
    EXPECT_EQ(AllocateKeyMemory(65536), nullptr);
    EXPECT_NE(AllocateKeyMemory(100), nullptr);
}

} // namespace
} // namespace vx::core
