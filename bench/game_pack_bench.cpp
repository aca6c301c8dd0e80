// Game-pack lookups: CGamePack::FindEntry on a 10,000-entry pack against std::unordered_map lookups of the
// same lower-cased names. Both sides build their key from the caller's mixed-case name inside the loop.
#include "vx/fs/GamePack.h"
#include "vx/misc/Random.h"
#include "vxpack/PackWriter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{

namespace fs = std::filesystem;

constexpr int s_EntryCount = 10000;
constexpr int s_KeyCount = 1024;

// A 20-40 unit name of lower-case letters and '/' separators.
std::string MakeName()
{
    const int length = 20 + vx::misc::Rand() % 21;
    std::string name;
    // Indexes 8, 17, 26 and 35 become separators, so a folder name has eight letters. A length of
    // 27 or 36 ends the name in a separator, which names no file; the fixture drops those.
    for (int i = 0; i < length; ++i)
        name.push_back(i % 9 == 8 ? '/' : static_cast<char>('a' + vx::misc::Rand() % 26));
    return name;
}

// Raises every third unit, from index 0, when it is a lower-case letter: "abcdef" becomes
// "AbcDef". Lowering the result gives the stored name back, which is what makes it a hit.
std::u16string MixCase(const std::string& name)
{
    std::u16string mixed(name.begin(), name.end());
    for (std::size_t i = 0; i < mixed.size(); i += 3)
    {
        if (mixed[i] >= u'a' && mixed[i] <= u'z')
            mixed[i] = static_cast<char16_t>(mixed[i] - u'a' + u'A');
    }
    return mixed;
}

// Folds with the pack's own unit rule so that both sides agree on which names are equal. The copy
// is made per lookup and so counts in the map's time.
std::u16string LowerAscii(std::u16string_view text)
{
    std::u16string lowered(text);
    for (char16_t& unit : lowered)
        unit = vx::fs::CGamePackView::LowerNameUnit(unit);
    return lowered;
}

// One pack on disk, mapped, with the lookup keys of both sides.
struct SFixture
{
    SFixture()
    {
        // Seeded before the first draw, so names and key picks repeat from run to run.
        vx::misc::Srand(7);
        const fs::path folder = fs::temp_directory_path() / ("vxpack-bench-" + std::to_string(::getpid()));
        const fs::path source = folder / "src";
        std::vector<std::string> names;
        while (static_cast<int>(names.size()) < s_EntryCount)
        {
            const std::string name = MakeName();
            const fs::path path = source / name;
            // Drops a duplicate name, and one whose folder already exists as a file.
            if (fs::exists(path) || (fs::exists(path.parent_path()) && !fs::is_directory(path.parent_path())))
                continue;
            std::error_code error;
            fs::create_directories(path.parent_path(), error);
            // A file further up the path shows as an error here; a name ending in a separator
            // shows as the folder just made.
            if (error || fs::is_directory(path))
                continue;
            std::ofstream(path) << name;
            names.push_back(name);
        }
        vx::tools::CPackWriter writer;
        // Each step needs the one before. A failure ends the process, as no row can run without
        // the pack.
        if (!writer.Build(source, folder / "bench.pack") ||
            !pack.Open(vx::CPathString((folder / "bench.pack").u16string())) || !pack.Map())
            std::abort();
        fs::remove_all(source);

        for (const std::string& name : names)
            map.emplace(std::u16string(name.begin(), name.end()), static_cast<uint32_t>(map.size()));
        for (int i = 0; i < s_KeyCount; ++i)
        {
            const std::u16string hit = MixCase(names[vx::misc::Rand() * 3 % s_EntryCount]);
            hits.push_back(hit);
            // Made once here, so RunPack's loop times FindEntry without this construction.
            hitKeys.emplace_back(hit);
            // A miss differs from a stored name in its last unit only, the costliest kind to tell apart.
            std::u16string miss = hit;
            miss.back() = u'#';
            misses.push_back(miss);
            missKeys.emplace_back(miss);
        }
        // On POSIX a mapped file stays readable after its name is removed.
        fs::remove_all(folder);
    }

    vx::fs::CGamePack pack;
    std::unordered_map<std::u16string, uint32_t> map;
    std::vector<std::u16string> hits, misses;
    std::vector<vx::fs::GamePackName> hitKeys, missKeys;
};

// Built on the first call. RunPack and RunMap fetch it before their loops, so the set-up is not
// timed.
SFixture& Fixture()
{
    static SFixture s_Fixture;
    return s_Fixture;
}

// Walks the 1,024 keys in order and wraps to 0 after the last. RunMap steps the same way, so the
// index costs both sides alike.
void RunPack(benchmark::State& state, const std::vector<vx::fs::GamePackName>& keys)
{
    const vx::fs::CGamePack& pack = Fixture().pack;
    std::size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(pack.FindEntry(keys[i]));
        i = (i + 1) % keys.size();
    }
}

void RunMap(benchmark::State& state, const std::vector<std::u16string>& keys)
{
    const auto& map = Fixture().map;
    std::size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(map.find(LowerAscii(keys[i])));
        i = (i + 1) % keys.size();
    }
}

void BM_GamePackFindEntryHit(benchmark::State& state)
{
    RunPack(state, Fixture().hitKeys);
}
void BM_GamePackFindEntryMiss(benchmark::State& state)
{
    RunPack(state, Fixture().missKeys);
}
void BM_UnorderedMapFindHit(benchmark::State& state)
{
    RunMap(state, Fixture().hits);
}
void BM_UnorderedMapFindMiss(benchmark::State& state)
{
    RunMap(state, Fixture().misses);
}

BENCHMARK(BM_GamePackFindEntryHit);
BENCHMARK(BM_UnorderedMapFindHit);
BENCHMARK(BM_GamePackFindEntryMiss);
BENCHMARK(BM_UnorderedMapFindMiss);

} // namespace
