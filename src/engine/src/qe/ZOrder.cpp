#include "qe/ZOrder.h"

#include "qe/objects/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace qe
{
namespace
{

// The sort keys of one object, with its place in the list before sorting, which decides between objects
// that neither is in front of.
struct SKey
{
    explicit SKey(const CSceneObject& object, size_t place)
        : z(object.m_Z), guid(static_cast<int64_t>(object.GetGuid())), index(place)
    {
    }

    float z;
    int64_t guid;
    size_t index;
};

bool InFront(const SKey& a, const SKey& b)
{
    if (std::abs(a.z - b.z) < std::numeric_limits<float>::epsilon())
        return a.guid > b.guid;
    return a.z > b.z;
}

bool Precedes(const SKey& a, const SKey& b)
{
    if (InFront(a, b))
        return true;
    return !InFront(b, a) && a.index < b.index;
}

struct STaken
{
    SKey key;
    std::unique_ptr<CSceneObject> object;
};

// The most objects at the end of the run that one object may put out of it as fallen.
constexpr size_t MaxFallen = 8;

// Inserts each entry at the place a binary search of the ones before it gives; the loops are bounded by the
// counts alone, whatever Precedes answers.
void InsertionSort(std::vector<STaken>& entries)
{
    for (size_t i = 1; i < entries.size(); ++i)
    {
        if (!Precedes(entries[i].key, entries[i - 1].key))
            continue;
        size_t low = 0, high = i - 1; // the place lies in [low, high]
        while (low < high)
        {
            const size_t middle = low + (high - low) / 2;
            if (Precedes(entries[i].key, entries[middle].key))
                high = middle;
            else
                low = middle + 1;
        }
        STaken moved = std::move(entries[i]);
        for (size_t j = i; j > low; --j)
            entries[j] = std::move(entries[j - 1]);
        entries[low] = std::move(moved);
    }
}

inline bool ObjectInFront(const CSceneObject& a, const CSceneObject& b)
{
    return InFront(SKey(a, 0), SKey(b, 0));
}

} // namespace

bool IsInFrontOf(const CSceneObject& a, const CSceneObject& b)
{
    return ObjectInFront(a, b);
}

void SortByZ(std::vector<std::unique_ptr<CSceneObject>>& objects)
{
    const size_t count = objects.size();
    size_t first = 1;
    while (first < count && !ObjectInFront(*objects[first], *objects[first - 1]))
        ++first;
    if (first >= count)
        return; // in order already

    // One pass keeps a run in order at the front of the list and takes out the objects that break it. An
    // object in front of the run's last one rose, or follows objects that fell: when it is in front of a few
    // only, those go out instead, otherwise it does. An object that fits stays unless it is behind the next
    // object that fits too (its z fell); that object is searched for forward only, so the pass stays linear.
    // Whatever the order answers, no object of the run is in front of its predecessor. The objects before
    // the first one out of order start the run.
    std::vector<size_t> runPlaces; // where each object of the run stood
    runPlaces.reserve(count);
    for (size_t i = 0; i + 1 < first; ++i)
        runPlaces.push_back(i);
    std::vector<STaken> taken;
    size_t runEnd = first - 1; // the run is objects [0, runEnd), never past the object looked at
    size_t ahead = runEnd;
    bool fits = false; // the object looked at is known not to be in front of the run's last one
    const auto take = [&](size_t at, size_t place) {
        taken.push_back({SKey(*objects[at], place), std::move(objects[at])});
    };
    for (size_t i = runEnd; i < count; ++i)
    {
        const CSceneObject& object = *objects[i];
        size_t behind = 0;
        if (!fits)
            while (behind < runEnd && behind <= MaxFallen && ObjectInFront(object, *objects[runEnd - 1 - behind]))
                ++behind;
        fits = false;
        if (behind > MaxFallen)
        {
            take(i, i);
            continue;
        }
        for (; behind != 0; --behind)
        {
            take(--runEnd, runPlaces.back());
            runPlaces.pop_back();
        }
        ahead = std::max(ahead, i + 1);
        while (ahead < count && runEnd != 0 && ObjectInFront(*objects[ahead], *objects[runEnd - 1]))
            ++ahead;
        if (ahead < count && ObjectInFront(*objects[ahead], object))
        {
            take(i, i);
            continue;
        }
        fits = ahead == i + 1; // the next object is not in front of this one, which joins the run
        if (runEnd != i)
            objects[runEnd] = std::move(objects[i]);
        ++runEnd;
        runPlaces.push_back(i);
    }
    InsertionSort(taken);

    // Merges the taken objects back from the end: only the run's objects behind the first place a taken
    // one goes to are moved.
    size_t k = runEnd, t = taken.size(), at = count;
    while (t != 0)
    {
        --at;
        if (k != 0 && Precedes(taken[t - 1].key, SKey(*objects[k - 1], runPlaces[k - 1])))
        {
            objects[at] = std::move(objects[k - 1]);
            --k;
        }
        else
        {
            objects[at] = std::move(taken[t - 1].object);
            --t;
        }
    }
}

} // namespace qe
