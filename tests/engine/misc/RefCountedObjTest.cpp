/*
 * Follows objects through their reference count by letting each one write its id into a list when
 * it is destroyed. The fixture owns that list and makes the objects, CPtr holders take and give up
 * references, and the tests compare the list and the count after each step. An object starts with
 * a count of zero, so it belongs to nobody until a holder takes it. Two tests also capture the log
 * to see the asserts of the counter itself.
 */
#include "vx/misc/RefCountedObj.h"
#include "vx/misc/Ptr.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using vx::misc::CPtr;

// Records the order in which objects die.
class CCounted : public vx::misc::CRefCountedObj
{
public:
    CCounted(int id, std::vector<int>& deaths) : m_Id(id), m_Deaths(deaths) {}
    ~CCounted() override { m_Deaths.push_back(m_Id); }

private:
    int m_Id;
    // Refers to the fixture's list, so an object must die before the fixture does.
    std::vector<int>& m_Deaths;
};

class RefCountedObjTest : public testing::Test
{
protected:
    // The count is still zero on return. A caller that gives the object to no holder has to delete
    // it itself.
    CCounted* Make(int id = 0) { return new CCounted(id, m_Deaths); }

    std::vector<int> m_Deaths;
};

TEST_F(RefCountedObjTest, ObjectDiesWithItsLastHolder)
{
    CCounted* object = Make(1);
    {
        CPtr<CCounted> first(object);
        {
            CPtr<CCounted> second = first;
            EXPECT_EQ(object->GetRefCount(), 2u);
        }
        EXPECT_TRUE(m_Deaths.empty());
        EXPECT_EQ(object->GetRefCount(), 1u);
    }
    EXPECT_EQ(m_Deaths, std::vector<int>{1});
}

TEST_F(RefCountedObjTest, SelfAssignmentNeverFrees)
{
    CPtr<CCounted> pointer(Make(1));
    CCounted* object = pointer.Get();

    // The pointer is the only holder. Releasing before taking the new reference would drop the
    // count from 1 to 0 and destroy the object being assigned.
    pointer = object;
    EXPECT_EQ(object->GetRefCount(), 1u);
    const CPtr<CCounted>& alias = pointer;
    pointer = alias;

    EXPECT_TRUE(m_Deaths.empty());
    EXPECT_EQ(object->GetRefCount(), 1u);
}

TEST_F(RefCountedObjTest, AssigningReleasesTheOldObjectAfterHoldingTheNew)
{
    CPtr<CCounted> pointer(Make(1));
    pointer = Make(2);
    EXPECT_EQ(m_Deaths, std::vector<int>{1});
    pointer = nullptr;
    EXPECT_EQ(m_Deaths, (std::vector<int>{1, 2}));
}

TEST_F(RefCountedObjTest, ClearingAListReleasesEachElementInOrder)
{
    std::vector<CPtr<CCounted>> list;
    for (int id = 1; id <= 4; ++id)
        list.emplace_back(Make(id));

    list.clear();

    EXPECT_EQ(m_Deaths, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(RefCountedObjTest, TakingOverAReferenceDoesNotRaiseTheCountButStillReleases)
{
    CCounted* object = Make(1);
    // This raises the count to 1 by hand. Passing false below makes the holder adopt that
    // reference, where a plain CPtr would raise it to 2 and leave the object alive after the
    // block.
    object->AddRef();
    {
        CPtr<CCounted> owner(object, false);
        EXPECT_EQ(object->GetRefCount(), 1u);
    }
    EXPECT_EQ(m_Deaths, std::vector<int>{1});
}

TEST_F(RefCountedObjTest, NullPointersDoNothing)
{
    CPtr<CCounted> empty;
    CPtr<CCounted> copy = empty;
    copy = empty;
    EXPECT_FALSE(copy);
}

TEST_F(RefCountedObjTest, MovingHandsTheReferenceOver)
{
    CPtr<CCounted> source(Make(1));
    CPtr<CCounted> target = std::move(source);
    // A copy would show 2 here, as source would still hold the object.
    EXPECT_EQ(target->GetRefCount(), 1u);
    source = std::move(target);
    EXPECT_EQ(source->GetRefCount(), 1u);
    EXPECT_TRUE(m_Deaths.empty());
}

TEST_F(RefCountedObjTest, BaseHolderSharesTheDerivedObject)
{
    CPtr<CCounted> derived(Make(1));
    {
        const CPtr<vx::misc::CRefCountedObj> base = derived;
        EXPECT_EQ(derived->GetRefCount(), 2u);
    }
    derived = nullptr;
    EXPECT_EQ(m_Deaths, std::vector<int>{1});
}

TEST_F(RefCountedObjTest, CopiedObjectStartsWithoutHolders)
{
    CPtr<CCounted> original(Make(1));
    // The count belongs to the object and not to its value, so it is not copied along with the id.
    // This copy lives on the stack, and a holder on it would end up deleting it.
    CCounted copy(*original);
    EXPECT_EQ(copy.GetRefCount(), 0u);
}

TEST_F(RefCountedObjTest, ManyHoldersNeverWrapAndAreReportedOnce)
{
    CCounted* object = Make(1);
    const vx::test::CLogCapture log;
    {
        // The temporary CPtr is a 301st holder until the end of this statement, so the count is
        // 300 on the next line.
        std::vector<CPtr<CCounted>> holders(300, CPtr<CCounted>(object));
        EXPECT_EQ(object->GetRefCount(), 300u);
        holders.resize(1);
        EXPECT_TRUE(m_Deaths.empty());
    }
    EXPECT_EQ(m_Deaths, std::vector<int>{1});
    // The count went far past the 255 named in the assert and stayed exact, yet only one line was
    // logged.
    EXPECT_EQ(log.CountContaining("m_RefCount < 255"), 1u);
}

TEST_F(RefCountedObjTest, ReleasingAtZeroAssertsAndKeepsTheObject)
{
    CCounted* object = Make(1);
    const vx::test::CLogCapture log;

    object->Release();

    EXPECT_EQ(object->GetRefCount(), 0u);
    EXPECT_TRUE(m_Deaths.empty());
    EXPECT_EQ(log.CountContaining("m_RefCount"), 1u);
    // The refused release left the object without an owner, so the test frees it.
    delete object;
}

} // namespace
