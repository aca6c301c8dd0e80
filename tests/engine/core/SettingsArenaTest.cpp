#include "vx/core/SettingsArena.h"

#include "vx/core/Settings.h"
#include "vx/core/SettingsValuePool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vx::core
{
namespace
{

// Requests of mixed sizes and alignments across several blocks, and one larger than a quarter block:
// each is aligned, writable in full and overlaps no other.
TEST(SettingsArenaTest, AllocationsAreAlignedAndDisjoint)
{
    CSettingsArena arena;
    std::vector<std::pair<uintptr_t, size_t>> spans;
    for (int i = 0; i < 5000; ++i)
    {
        const size_t size = size_t(1 + i * 37 % 200);
        const size_t alignment = size_t(1) << (i % 5); // 1 .. 16
        auto* at = static_cast<std::byte*>(arena.Allocate(size, alignment));
        ASSERT_EQ(reinterpret_cast<uintptr_t>(at) % alignment, 0u) << i;
        std::memset(at, 0xA5, size);
        spans.emplace_back(reinterpret_cast<uintptr_t>(at), size);
    }
    auto* large = static_cast<std::byte*>(arena.Allocate(100000, 16));
    std::memset(large, 0x5A, 100000);
    spans.emplace_back(reinterpret_cast<uintptr_t>(large), 100000);

    std::sort(spans.begin(), spans.end());
    for (size_t i = 1; i < spans.size(); ++i)
        ASSERT_LE(spans[i - 1].first + spans[i - 1].second, spans[i].first) << i;
    EXPECT_GE(arena.ReservedBytes(), size_t(5000 * 100 + 100000));
}

class SettingsTreeArenaTest : public testing::Test
{
protected:
    static std::string Document(int groups)
    {
        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>";
        for (int i = 0; i < groups; ++i)
            xml += "<item id='" + std::to_string(i) + "' text='arena value " + std::to_string(i) + "'/>";
        return xml + "</root>";
    }
};

TEST_F(SettingsTreeArenaTest, ALoadPutsTheTreesGroupsInItsArena)
{
    CSettings settings;
    EXPECT_EQ(settings.GetArena(), nullptr);
    const std::string xml = Document(2000);
    ASSERT_TRUE(settings.LoadXmlText(xml.data(), xml.size(), CPathString(u"arena.xml")));
    ASSERT_NE(settings.GetArena(), nullptr);
    EXPECT_GE(settings.GetArena()->ReservedBytes(), 2001 * sizeof(CSettingsGroup));
    EXPECT_EQ(settings.FindChild("root", false)->CountChildren(g_EmptyId), 2000u);
}

// The arena lives while any group of the tree is held: a group kept past its root stays whole.
TEST_F(SettingsTreeArenaTest, AGroupKeptPastItsRootStaysValid)
{
    CSettingsGroup::Ptr kept;
    {
        CSettings settings;
        const std::string xml = Document(300);
        ASSERT_TRUE(settings.LoadXmlText(xml.data(), xml.size(), CPathString(u"arena.xml")));
        kept = settings.FindChild("root", false)->Children()[150];
    }
    EXPECT_EQ(kept->GetAttributeInt("id"), 150);
    EXPECT_EQ(kept->GetString("text"), "arena value 150");
}

// The lists of a kept group take their memory from the arena it keeps alive: they still grow after the
// tree's root is gone, and the group's own values stay readable beside the new ones.
TEST_F(SettingsTreeArenaTest, AGroupKeptPastItsRootStillGrows)
{
    CSettingsGroup::Ptr kept;
    {
        CSettings settings;
        const std::string xml = Document(300);
        ASSERT_TRUE(settings.LoadXmlText(xml.data(), xml.size(), CPathString(u"arena.xml")));
        kept = settings.FindChild("root", false)->Children()[7];
    }
    for (int i = 0; i < 200; ++i)
    {
        kept->AddAttribute(IdString("added" + std::to_string(i)),
                           "a value long enough for the heap " + std::to_string(i));
        kept->AddChild(IdString(), std::make_shared<CSettingsGroup>(IdString("child")));
    }
    EXPECT_EQ(kept->GetAttributeInt("id"), 7);
    EXPECT_EQ(kept->GetString("text"), "arena value 7");
    EXPECT_EQ(kept->GetString("added199"), "a value long enough for the heap 199");
    EXPECT_EQ(kept->CountChildren(g_EmptyId), 200u);
    EXPECT_EQ(kept->Children().back()->Parent(), kept.get());
}

// Destroying a tree gives back all its values together, and the pool collects the unique ones.
TEST_F(SettingsTreeArenaTest, DestroyingATreeReleasesItsValues)
{
    CSettingsValuePool& pool = CSettingsValuePool::Instance();
    {
        CSettings settings;
        const std::string xml = Document(5000);
        ASSERT_TRUE(settings.LoadXmlText(xml.data(), xml.size(), CPathString(u"arena.xml")));
        ASSERT_TRUE(pool.Contains("arena value 4999"));
    }
    EXPECT_FALSE(pool.Contains("arena value 0"));
    EXPECT_FALSE(pool.Contains("arena value 4999"));
    EXPECT_LE((pool.TotalBytes() - pool.ReferencedBytes()) * 10, pool.TotalBytes());
}

} // namespace
} // namespace vx::core
