// String lookups: CStringsFactory::FindString over three loaded tables of 5,000 strings each, against a
// std::unordered_map<int32_t, const char16_t*> over the same ids, both timed in the same run. Hits are
// spread over all three tables; misses are ids no table holds. The counters report both times per lookup
// and their ratio (factory / map).
#include "support/ResourceManagerScope.h"

#include "vx/misc/Random.h"
#include "vx/res/ResourceNames.h"
#include "vx/res/StringTable.h"
#include "vx/res/factories/StringsFactory.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <unordered_map>
#include <vector>

namespace
{

using namespace vx;
using namespace vx::res;

constexpr int s_Tables = 3;
constexpr int s_StringsPerTable = 5000;
constexpr int s_Keys = 4096;

// Tables, keys and peer map shared by both benchmarks. The constructor packs the tables, hands
// them to the factory, draws the keys and last fills the peer from the factory, which must hold
// every table by then.
struct SFixture
{
    SFixture()
    {
        factory = std::make_unique<CStringsFactory>(IdString("en"));
        for (int t = 0; t < s_Tables; ++t)
        {
            std::map<int32_t, std::u16string> strings;
            // Ids step by 7 from a base of t * 100000. A table's last id is 4999 * 7 = 34993 above
            // its base, so the tables' ranges never meet.
            for (int i = 0; i < s_StringsPerTable; ++i)
                strings[t * 100000 + i * 7] =
                    u"string " + std::u16string(1, static_cast<char16_t>(u'a' + i % 26));
            CStringTable table;
            PackStringTable16(table, strings);
            blocks.push_back(WritePackedStringTable(table));
            // Only the ids are entered here; the text pointers follow once the factory can be
            // asked for them.
            for (const auto& [id, text] : strings)
                peer[id] = nullptr;
        }
        for (int t = 0; t < s_Tables; ++t)
        {
            const IdString id(("table" + std::to_string(t)).c_str());
            SAssetDescHead head;
            head.id = id;
            head.type = AssetTypeStrings;
            head.firstFile = "_b_table";
            std::vector<uint8_t> record(SAssetDescHead::Size);
            head.Write(record.data());
            auto data = std::make_unique<CAssetData>();
            // The block points into blocks[t] instead of owning a copy, so those bytes must stay
            // in place while the factory may read them.
            data->blocks[0] = {blocks[t].data(), static_cast<uint32_t>(blocks[t].size()), fs::FileDataView};
            data->blockCount = 1;
            if (factory->OnNewResource(CAssetRecordView(misc::CByteView(record.data(), record.size()), head),
                                       std::move(data)) != ResOk)
                std::abort();
        }
        // The fixed seed makes the key sequence repeat from run to run.
        misc::Srand(11);
        for (int k = 0; k < s_Keys; ++k)
        {
            const int32_t id = (misc::Rand() % s_Tables) * 100000 + (misc::Rand() % s_StringsPerTable) * 7;
            hits.push_back(id);
            // Table ids are multiples of 7 above their base, so adding 3 always lands between two
            // of them: string 10 of table 2 is 200070, and its miss is 200073.
            misses.push_back(id + 3);
        }
        // The peer stores the factory's own pointers, so both sides answer a hit with the same
        // result and the map holds no text.
        for (auto& [id, text] : peer)
            text = factory->FindString(id);
    }
    // Being the first member, it is also destroyed last, after the factory.
    test::CResourceManagerScope manager; // the factory registers with a manager
    std::unique_ptr<CStringsFactory> factory;
    std::vector<std::vector<uint8_t>> blocks;
    std::vector<int32_t> hits;
    std::vector<int32_t> misses;
    std::unordered_map<int32_t, const char16_t*> peer;
};

// Built on the first call, before that benchmark's timed loop, and kept to the end of the process,
// so references to its key lists stay valid.
SFixture& Fixture()
{
    static SFixture s_Fixture;
    return s_Fixture;
}

// The clock is read only around the whole batch, which spreads its cost over all the keys; the
// result is the mean for one key.
template <typename Lookup> double NanosecondsPerLookup(const std::vector<int32_t>& keys, const Lookup& lookup)
{
    const auto start = std::chrono::steady_clock::now();
    for (const int32_t key : keys)
        benchmark::DoNotOptimize(lookup(key));
    const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / static_cast<double>(keys.size());
}

// Each iteration runs the full key list through the factory and then through the map, so a slow
// spell of the machine tends to touch both. The library's own time covers both batches, 2 * 4096
// lookups; the separate times are in the counters.
void Compare(benchmark::State& state, const std::vector<int32_t>& keys)
{
    SFixture& fixture = Fixture();
    double factoryNs = 0;
    double mapNs = 0;
    for (auto _ : state)
    {
        factoryNs += NanosecondsPerLookup(keys, [&](int32_t id) { return fixture.factory->FindString(id); });
        mapNs += NanosecondsPerLookup(keys,
                                      [&](int32_t id)
                                      {
                                          const auto it = fixture.peer.find(id);
                                          return it == fixture.peer.end() ? nullptr : it->second;
                                      });
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["factory_ns"] = factoryNs / runs;
    state.counters["map_ns"] = mapNs / runs;
    // Both sums cover the same number of iterations, so the division by runs cancels out here.
    state.counters["ratio"] = factoryNs / mapNs;
}

void BM_FindStringHits(benchmark::State& state)
{
    Compare(state, Fixture().hits);
}

void BM_FindStringMisses(benchmark::State& state)
{
    Compare(state, Fixture().misses);
}

BENCHMARK(BM_FindStringHits);
BENCHMARK(BM_FindStringMisses);

} // namespace
