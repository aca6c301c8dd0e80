// Scenes of many objects: keeping the live list in z order from one frame to the next (5 % of the objects
// take a new z each frame) against std::stable_sort with a strict comparator on the same keys, and finding
// objects by ids that share a long prefix against std::find_if over std::string. For information: loading
// a level of 5,000 objects from its prebuilt dump and compiling it from its XML.
#include "support/LevelSources.h"
#include "support/ManualClock.h"
#include "support/ResourceManagerScope.h"

#include "qe/Level.h"
#include "qe/LevelData.h"
#include "qe/Scene.h"
#include "qe/ZOrder.h"
#include "qe/objects/SceneObject.h"
#include "vx/core/TimeSystem.h"
#include "vx/misc/Random.h"
#include "vx/misc/TextConversion.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

constexpr char s_IdPrefix[] = "meadowlark_scene_object_"; // 24 characters before each object's number
static_assert(sizeof(s_IdPrefix) - 1 == 24);

std::string ObjectId(int index)
{
    char number[8];
    std::snprintf(number, sizeof(number), "%05d", index);
    return s_IdPrefix + std::string(number);
}

// A guid of the object's number in base 62.
std::string ObjectGuid(int index)
{
    static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    std::string guid = "G";
    for (int rest = index; rest > 0 || guid.size() == 1; rest /= 62)
        guid += digits[rest % 62];
    return guid;
}

// A level "Bench" of one scene "S" holding count small square areas, with a resource manager for the levels
// made of it, which must not outlive it.
class CBenchLevel
{
public:
    explicit CBenchLevel(int count)
    {
        std::string objects;
        for (int i = 0; i < count; ++i)
        {
            const int x = 10 + i % 700, y = 10 + i / 700 % 500;
            objects += "<area id=\"" + ObjectId(i) + "\" guid=\"" + ObjectGuid(i) + "\">";
            for (const auto& [dx, dy] : {std::pair{0, 0}, {8, 0}, {8, 8}, {0, 8}})
                objects += "<point offset=\"" + std::to_string(x + dx) + " " + std::to_string(y + dy) + "\"/>";
            objects += "</area>";
        }
        m_XmlPath = m_Sources.WriteLevel(
            "bench", vx::test::LevelXml("Bench", "", {"S"}),
            {{"S", vx::test::SceneXml("S", "guid=\"S1\" flags=\"1\" size=\"800 600\"", objects)}});
        m_Data = Load(m_XmlPath);
        const std::vector<uint8_t> dump = m_Data->GetPrebuiltDump();
        m_Sources.Write(m_DumpPath, std::string(dump.begin(), dump.end()));
    }

    std::unique_ptr<qe::CLevelData> Load(const std::string& path)
    {
        auto data = std::make_unique<qe::CLevelData>(m_Sources.Providers(), m_Time);
        if (!data->Load(vx::CPathString(vx::misc::Utf8ToWide(path))))
            throw std::runtime_error("the bench level does not load from " + path);
        return data;
    }

    const qe::CLevelData& Data() const { return *m_Data; }
    const std::string& XmlPath() const { return m_XmlPath; }
    const std::string& DumpPath() const { return m_DumpPath; }

private:
    vx::test::CResourceManagerScope m_Manager;
    vx::test::CLevelSources m_Sources;
    vx::test::CManualClock m_Clock{1000};
    vx::core::CTimeSystem m_Time{m_Clock};
    std::string m_XmlPath;
    const std::string m_DumpPath = "levels/_b_bench.xml";
    std::unique_ptr<qe::CLevelData> m_Data;
};

using Objects = std::vector<std::unique_ptr<qe::CSceneObject>>;

// Copies of a bench level's objects with z values from the engine's generator.
class CZOrderFixture
{
public:
    explicit CZOrderFixture(int count) : m_Level(count), m_Live(m_Level.Data().CreateLevel(nullptr))
    {
        vx::misc::Srand(7);
        for (const std::unique_ptr<qe::CSceneObject>& object : m_Live->GetScenes().front()->GetObjects())
        {
            m_Objects.push_back(object->Clone());
            m_Objects.back()->m_Z = NewZ();
        }
    }

    // Gives 5 % of the objects, picked at random, a new z.
    void ChangeSome()
    {
        const size_t changes = std::max<size_t>(1, m_Objects.size() / 20);
        for (size_t i = 0; i < changes; ++i)
            m_Objects[static_cast<size_t>(vx::misc::Rand()) % m_Objects.size()]->m_Z = NewZ();
    }

    Objects& Get() { return m_Objects; }

private:
    // Quarter steps over 0 to 100: ties are frequent and exact, so both orders agree.
    static float NewZ() { return static_cast<float>(vx::misc::Rand() % 400) * 0.25f; }

    CBenchLevel m_Level;
    std::unique_ptr<qe::CLevel> m_Live;
    Objects m_Objects;
};

// The scene's sort of its live list.
void BM_SceneZSort(benchmark::State& state)
{
    CZOrderFixture fixture(static_cast<int>(state.range(0)));
    qe::SortByZ(fixture.Get());
    for (auto _ : state)
    {
        fixture.ChangeSome();
        qe::SortByZ(fixture.Get());
        benchmark::DoNotOptimize(fixture.Get().data());
    }
}

// The same keys, front first, through the library's stable sort.
void BM_StableSortZ(benchmark::State& state)
{
    CZOrderFixture fixture(static_cast<int>(state.range(0)));
    const auto inFront = [](const std::unique_ptr<qe::CSceneObject>& a, const std::unique_ptr<qe::CSceneObject>& b) {
        if (a->m_Z != b->m_Z)
            return a->m_Z > b->m_Z;
        return static_cast<int64_t>(a->GetGuid()) > static_cast<int64_t>(b->GetGuid());
    };
    std::stable_sort(fixture.Get().begin(), fixture.Get().end(), inFront);
    for (auto _ : state)
    {
        fixture.ChangeSome();
        std::stable_sort(fixture.Get().begin(), fixture.Get().end(), inFront);
        benchmark::DoNotOptimize(fixture.Get().data());
    }
}

BENCHMARK(BM_SceneZSort)->Arg(500)->Arg(2000);
BENCHMARK(BM_StableSortZ)->Arg(500)->Arg(2000);

constexpr int s_LookupObjects = 500;

// Every object of the scene looked up by its id, in a scattered order.
std::vector<int> LookupOrder()
{
    std::vector<int> order;
    for (int i = 0; i < s_LookupObjects; ++i)
        order.push_back(i * 211 % s_LookupObjects);
    return order;
}

void BM_SceneFindObject(benchmark::State& state)
{
    CBenchLevel level(s_LookupObjects);
    const std::unique_ptr<qe::CLevel> live = level.Data().CreateLevel(nullptr);
    const qe::CScene& scene = *live->GetScenes().front();
    std::vector<vx::IdString> ids;
    for (const int i : LookupOrder())
        ids.emplace_back(ObjectId(i).c_str());
    for (auto _ : state)
        for (const vx::IdString& id : ids)
            benchmark::DoNotOptimize(scene.FindObject(id));
    state.SetItemsProcessed(state.iterations() * s_LookupObjects);
}

void BM_FindIfString(benchmark::State& state)
{
    std::vector<std::string> names;
    for (int i = 0; i < s_LookupObjects; ++i)
        names.push_back(ObjectId(i));
    std::vector<std::string> ids;
    for (const int i : LookupOrder())
        ids.push_back(ObjectId(i));
    for (auto _ : state)
        for (const std::string& id : ids)
            benchmark::DoNotOptimize(
                std::find_if(names.begin(), names.end(), [&id](const std::string& name) { return name == id; }));
    state.SetItemsProcessed(state.iterations() * s_LookupObjects);
}

BENCHMARK(BM_SceneFindObject);
BENCHMARK(BM_FindIfString);

constexpr int s_LoadObjects = 5000;

// Reading the prebuilt dump and walking it.
void BM_LoadLevelDump(benchmark::State& state)
{
    CBenchLevel level(s_LoadObjects);
    for (auto _ : state)
        benchmark::DoNotOptimize(level.Load(level.DumpPath()));
}

// Reading the XML sources, compiling them and walking the result.
void BM_CompileLevelXml(benchmark::State& state)
{
    CBenchLevel level(s_LoadObjects);
    for (auto _ : state)
        benchmark::DoNotOptimize(level.Load(level.XmlPath()));
}

BENCHMARK(BM_LoadLevelDump)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompileLevelXml)->Unit(benchmark::kMillisecond);

} // namespace
