#include "SceneFixture.h"

#include "qe/ZOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace
{

using namespace qe;

using Objects = std::vector<std::unique_ptr<CSceneObject>>;

// Copies of a scene's objects, each knowing its place in the list before sorting through its alpha.
class ZOrder : public qe::test::CSceneFixture
{
protected:
    // count areas; guids 1 to 9 over and over, or 0 (objects built in code) when asked.
    Objects MakeObjects(size_t count, bool guidZero)
    {
        std::string xml;
        for (size_t i = 0; i < count; ++i)
            xml += qe::test::SquareArea(("o" + std::to_string(i)).c_str(), 0, 0, 1,
                                        guidZero ? "" : "guid=\"" + std::to_string(1 + i % 9) + "\"");
        const CScene& scene = MakeScene(xml);
        Objects objects;
        for (const std::unique_ptr<CSceneObject>& object : scene.GetObjects())
            objects.push_back(object->Clone());
        return objects;
    }

    static void Number(Objects& objects)
    {
        for (size_t i = 0; i < objects.size(); ++i)
            objects[i]->m_Alpha = static_cast<float>(i);
    }

    static std::vector<float> Places(const Objects& objects)
    {
        std::vector<float> places;
        for (const std::unique_ptr<CSceneObject>& object : objects)
            places.push_back(object->m_Alpha);
        return places;
    }
};

// With z values far enough apart to be a strict order, the result is std::stable_sort's with the order's
// keys, whatever the list looked like before.
TEST_F(ZOrder, MatchesTheLibrarysStableSortWhereTheOrderIsStrict)
{
    struct SCase
    {
        const char* name;
        size_t count;
        bool guidZero;
        int changedPercent; // of a sorted list; 100 shuffles it all
        bool reversed;
    };
    const SCase cases[] = {
        {"sorted", 200, false, 0, false},    {"a few changed", 200, false, 5, false},
        {"half changed", 200, false, 50, false}, {"shuffled", 200, false, 100, false},
        {"reversed", 200, false, 0, true},   {"guid 0, a few changed", 200, true, 5, false},
        {"guid 0, shuffled", 200, true, 100, false}, {"one", 1, false, 100, false},
        {"two", 2, false, 0, true},
    };
    const auto strict = [](const std::unique_ptr<CSceneObject>& a, const std::unique_ptr<CSceneObject>& b) {
        if (a->m_Z != b->m_Z)
            return a->m_Z > b->m_Z;
        return static_cast<int64_t>(a->GetGuid()) > static_cast<int64_t>(b->GetGuid());
    };
    std::mt19937 random(29);
    for (const SCase& c : cases)
    {
        Objects objects = MakeObjects(c.count, c.guidZero);
        for (const std::unique_ptr<CSceneObject>& object : objects)
            object->m_Z = static_cast<float>(random() % 16) * 0.5f; // many exact ties
        std::stable_sort(objects.begin(), objects.end(), strict);
        if (c.reversed)
            std::reverse(objects.begin(), objects.end());
        for (const std::unique_ptr<CSceneObject>& object : objects)
            if (static_cast<int>(random() % 100) < c.changedPercent)
                object->m_Z = static_cast<float>(random() % 16) * 0.5f;
        Number(objects);

        Objects expected;
        for (const std::unique_ptr<CSceneObject>& object : objects)
            expected.push_back(object->Clone());
        std::stable_sort(expected.begin(), expected.end(), strict);
        SortByZ(objects);
        EXPECT_EQ(Places(objects), Places(expected)) << c.name;
    }
}

// Not a number and chains of z values equal pairwise only: every object stays in the list once.
TEST_F(ZOrder, KeepsEveryObjectWhateverTheOrderAnswers)
{
    std::mt19937 random(7);
    for (int round = 0; round < 50; ++round)
    {
        Objects objects = MakeObjects(60, round % 2 == 0);
        for (const std::unique_ptr<CSceneObject>& object : objects)
            object->m_Z = random() % 5 == 0 ? std::numeric_limits<float>::quiet_NaN()
                                             : 1.0f + static_cast<float>(random() % 7) * 0.6e-7f;
        Number(objects);
        SortByZ(objects);
        std::vector<float> places = Places(objects);
        std::sort(places.begin(), places.end());
        for (size_t i = 0; i < places.size(); ++i)
            ASSERT_EQ(places[i], static_cast<float>(i)) << "round " << round;
    }
}

} // namespace
