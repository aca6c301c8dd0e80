/*
 * Checks a pool that stores each distinct text once and counts its bytes as length plus one.
 * Handles take and release references; a text without references stays pooled until a collection
 * removes it. A release starts a collection when the pool is large enough and more than a tenth of
 * it is unreferenced, unless a bulk release postpones that to its end. The tests read the outcome
 * from the byte totals, from text addresses and from the start and end messages in the log.
 */
#include "vx/core/SettingsValuePool.h"
#include "vx/core/SettingsRefCountedConstString.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vx::core
{
namespace
{

TEST(SettingsValuePoolTest, EqualTextsShareOneEntry)
{
    CSettingsValuePool pool;
    CSettingsRefCountedConstString a("shared", pool);
    CSettingsRefCountedConstString b("shared", pool);
    const CSettingsRefCountedConstString c(a);
    EXPECT_EQ(&a.Text(), &b.Text());
    EXPECT_EQ(&a.Text(), &c.Text());
    // Three handles still count as one text: six characters plus one byte.
    EXPECT_EQ(pool.TotalBytes(), 7u);
    EXPECT_EQ(pool.ReferencedBytes(), 7u);
}

TEST(SettingsValuePoolTest, ReleasedTextStaysPooledBelowTheThreshold)
{
    CSettingsValuePool pool;
    {
        // The handle dies at the end of this block, which drops the only reference to the text.
        CSettingsRefCountedConstString gone("gone", pool);
    }
    EXPECT_TRUE(pool.Contains("gone"));
    EXPECT_EQ(pool.TotalBytes(), 5u);
    EXPECT_EQ(pool.ReferencedBytes(), 0u);
}

struct CollectCase
{
    // Includes the extra byte, so the text itself is one character shorter.
    size_t releasedBytes;
    bool collects;
};

void PrintTo(const CollectCase& c, std::ostream* os)
{
    *os << c.releasedBytes << " bytes released";
}

class SettingsValuePoolCollectTest : public testing::TestWithParam<CollectCase>
{
};

// 5,000 pooled bytes; releasing a text of releasedBytes (length + 1) collects above 10 % unreferenced.
TEST_P(SettingsValuePoolCollectTest, CollectsAboveTenPercentUnreferenced)
{
    const auto [released, collects] = GetParam();
    CSettingsValuePool pool;
    test::CLogCapture log;
    const CSettingsRefCountedConstString empty("", pool);
    // Sized so that the three texts fill the pool to exactly 5,000 bytes: for 550 released bytes,
    // 1 for the empty text, 4,449 for this one and 550 for the victim.
    const CSettingsRefCountedConstString big(std::string(5000 - 1 - released - 1, 'b'), pool);
    // Held by pointer so that the test picks the moment of release.
    auto victim = std::make_unique<CSettingsRefCountedConstString>(std::string(released - 1, 'v'), pool);
    ASSERT_EQ(pool.TotalBytes(), 5000u);

    victim.reset();
    EXPECT_EQ(pool.Contains(std::string(released - 1, 'v')), !collects);
    EXPECT_EQ(pool.TotalBytes(), collects ? 5000u - released : 5000u);
    EXPECT_EQ(
        log.Count("core", misc::LogDetail, "CSettingsRefCountedConstString strings gc start. bytes: 5000"),
        collects ? 1u : 0u);
    EXPECT_EQ(
        log.Count("core", misc::LogDetail,
                  "CSettingsRefCountedConstString strings gc end. bytes: " + std::to_string(5000 - released)),
        collects ? 1u : 0u);
}

// The share counts in whole percent: 550 * 100 / 5000 is 11 and collects, while 549 * 100 / 5000
// is 10.98, cut to 10, and does not.
INSTANTIATE_TEST_SUITE_P(Thresholds, SettingsValuePoolCollectTest,
                         testing::Values(CollectCase{550, true}, CollectCase{549, false},
                                         CollectCase{20, false}));

// A collection visits the texts whose count fell to 0 since the last one: one referenced again in between
// stays, one that fell to 0 twice goes once.
TEST(SettingsValuePoolTest, CollectionRemovesExactlyTheTextsStillUnreferenced)
{
    CSettingsValuePool pool;
    test::CLogCapture log;
    const CSettingsRefCountedConstString big(std::string(4999, 'b'), pool);
    auto revived = std::make_unique<CSettingsRefCountedConstString>("revived", pool);
    auto twice = std::make_unique<CSettingsRefCountedConstString>("twice", pool);
    // Leaves this text unreferenced twice over, so a collection could meet it twice; removing it a
    // second time would upset the byte totals.
    twice.reset();
    twice = std::make_unique<CSettingsRefCountedConstString>("twice", pool);
    twice.reset();
    revived.reset();
    revived = std::make_unique<CSettingsRefCountedConstString>("revived", pool);
    // The 14 bytes released so far are under 1 % of the pool, so nothing has been collected yet.
    ASSERT_EQ(pool.TotalBytes(), 5000u + 8u + 6u);
    ASSERT_EQ(log.CountContaining("gc start"), 0u);

    {
        // Its release leaves 706 of 5,714 bytes unreferenced: above 10 %.
        const CSettingsRefCountedConstString passing(std::string(699, 'v'), pool);
    }
    EXPECT_EQ(log.CountContaining("gc start"), 1u);
    EXPECT_TRUE(pool.Contains("revived"));
    EXPECT_FALSE(pool.Contains("twice"));
    EXPECT_FALSE(pool.Contains(std::string(699, 'v')));
    // The big text with 5,000 bytes and the revived one with 8 remain.
    EXPECT_EQ(pool.TotalBytes(), 5008u);
    EXPECT_EQ(pool.ReferencedBytes(), 5008u);
    EXPECT_EQ(
        log.Count("core", misc::LogDetail, "CSettingsRefCountedConstString strings gc end. bytes: 5008"), 1u);

    // A collected text can be pooled again as a new entry, which adds its 6 bytes back.
    const CSettingsRefCountedConstString again("twice", pool);
    EXPECT_TRUE(pool.Contains("twice"));
    EXPECT_EQ(pool.TotalBytes(), 5014u);
}

// Thousands of texts of one length share a table: while every other one is released (and most of those
// collected), each referenced text is still found and pooled once, and each released one comes back.
TEST(SettingsValuePoolTest, ManyTextsSurviveGrowthAndCollection)
{
    CSettingsValuePool pool;
    // Adding 10000 keeps the number at five digits, so each text has 10 characters and takes 11
    // bytes.
    const auto text = [](int i) { return "value" + std::to_string(10000 + i); };
    // Declared after the pool, so the handles are destroyed first and release into a pool that
    // still exists.
    std::vector<std::unique_ptr<CSettingsRefCountedConstString>> values;
    for (int i = 0; i < 4000; ++i)
        values.push_back(std::make_unique<CSettingsRefCountedConstString>(text(i), pool));
    for (int i = 1; i < 4000; i += 2)
        values[i].reset();
    ASSERT_EQ(pool.ReferencedBytes(), 2000u * 11u);
    // The same whole-percent share that triggers a collection: after the last release it must not
    // be above 10.
    ASSERT_LE((pool.TotalBytes() - pool.ReferencedBytes()) * 100 / pool.TotalBytes(), 10u);

    // An equal address proves that the lookup found the existing entry; a duplicate would have its
    // own. The temporary handle's end leaves the reference in values, so no count falls to 0 here.
    for (int i = 0; i < 4000; i += 2)
        ASSERT_EQ(&CSettingsRefCountedConstString(text(i), pool).Text(), &values[i]->Text()) << text(i);
    for (int i = 1; i < 4000; i += 2)
        values[i] = std::make_unique<CSettingsRefCountedConstString>(text(i), pool);
    // Some of the released texts were still pooled and others had to be added anew; the total
    // comes out the same only if neither kind is pooled twice.
    EXPECT_EQ(pool.TotalBytes(), 4000u * 11u);
    EXPECT_EQ(pool.ReferencedBytes(), 4000u * 11u);
}

// Inside a bulk release the pool only counts; the outermost scope's end collects once:
// exactly the unreferenced texts go, a text taken again meanwhile stays, and the tables find and pool
// texts as before.
TEST(SettingsValuePoolTest, ABulkReleaseCollectsOnceAtItsOutermostEnd)
{
    CSettingsValuePool pool;
    test::CLogCapture log;
    const auto text = [](int i) { return "value" + std::to_string(10000 + i); };
    const CSettingsRefCountedConstString kept(std::string(4999, 'k'), pool);
    std::vector<std::unique_ptr<CSettingsRefCountedConstString>> values;
    for (int i = 0; i < 3000; ++i)
        values.push_back(std::make_unique<CSettingsRefCountedConstString>(text(i), pool));
    // Declared outside the scope so that its reference is still held when the collection runs.
    std::unique_ptr<CSettingsRefCountedConstString> revived;
    {
        const CSettingsValuePool::CBulkRelease outer(pool);
        {
            const CSettingsValuePool::CBulkRelease inner(pool);
            for (int i = 0; i < 2000; ++i)
                values[i].reset();
        }
        // 22,000 of 38,000 bytes are unreferenced by now, far above the limit, yet the end of the
        // inner scope does not collect.
        EXPECT_EQ(log.CountContaining("gc start"), 0u);
        revived = std::make_unique<CSettingsRefCountedConstString>(text(7), pool);
        // Nothing has been removed, and taking text 7 again reused its pooled entry instead of
        // adding one.
        EXPECT_EQ(pool.TotalBytes(), 5000u + 3000u * 11u);
    }
    EXPECT_EQ(log.CountContaining("gc start"), 1u);
    // The 1,000 texts never released and the revived one remain beside the 5,000-byte text.
    EXPECT_EQ(pool.TotalBytes(), 5000u + 1001u * 11u);
    EXPECT_EQ(pool.ReferencedBytes(), pool.TotalBytes());
    EXPECT_TRUE(pool.Contains(text(7)));
    EXPECT_FALSE(pool.Contains(text(0)));
    EXPECT_FALSE(pool.Contains(text(1999)));
    for (int i = 2000; i < 3000; ++i)
        ASSERT_EQ(&CSettingsRefCountedConstString(text(i), pool).Text(), &values[i]->Text()) << text(i);
    const CSettingsRefCountedConstString back(text(0), pool);
    EXPECT_EQ(pool.TotalBytes(), 5000u + 1002u * 11u);
}

// All 4,001 bytes end up unreferenced and still stay, so the share alone does not start a
// collection: the size of the pool counts too.
TEST(SettingsValuePoolTest, SmallPoolNeverCollects)
{
    CSettingsValuePool pool;
    test::CLogCapture log;
    {
        CSettingsRefCountedConstString big(std::string(4000, 'x'), pool);
    }
    EXPECT_TRUE(pool.Contains(std::string(4000, 'x')));
    EXPECT_EQ(log.CountContaining("gc start"), 0u);
}

} // namespace
} // namespace vx::core
