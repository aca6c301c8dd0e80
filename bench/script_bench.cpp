// Timed actions: the time of one runner update per running action, for 1,000 actions fading, moving and
// waiting in sequences on widgets. Level scripts: building the script of a scene of 500 and 4,000 blocks of
// three inputs each, against asking every block about every block for the listener arrays.
#include "support/LevelSources.h"
#include "support/ManualClock.h"
#include "support/RecordingWidget.h"
#include "support/ResourceManagerScope.h"
#include "support/ScopedTimeSystem.h"

#include "qe/Level.h"
#include "qe/LevelData.h"
#include "qe/Scene.h"
#include "qe/actions/ActionList.h"
#include "qe/actions/AlphaAction.h"
#include "qe/actions/DelayAction.h"
#include "qe/actions/MoveAction.h"
#include "qe/actions/SequenceAction.h"
#include "qe/dump/ScriptLayout.h"
#include "qe/scripts/BlockBase.h"
#include "qe/scripts/LevelScript.h"
#include "qe/scripts/SceneScript.h"
#include "vx/core/TimeSystem.h"
#include "vx/misc/LittleEndian.h"
#include "vx/misc/Random.h"
#include "vx/misc/TextConversion.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace qe::actions;
namespace script = qe::layout::script;

// Kinds alternate by index, so 1,000 actions make 334 fades, 333 moves and 333 sequences. The
// sequences hold no widget, which leaves each of the ten widgets with 66 or 67 actions.
void ActionsUpdate(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    vx::test::CResourceManagerScope resources;
    vx::test::CScopedTimeSystem time;
    std::vector<std::string> log;
    // A widget's reference count stays small, so the actions share out ten widgets.
    std::vector<vx::misc::CPtr<vx::test::CRecordingWidget>> widgets;
    for (int i = 0; i < 10; ++i)
    {
        widgets.emplace_back(new vx::test::CRecordingWidget(log));
        widgets.back()->m_LogLifecycle = false;
    }
    CActionList runner;
    // Long enough never to finish while measured.
    constexpr uint32_t duration = 2000000000;
    for (int i = 0; i < count; ++i)
    {
        vx::test::CRecordingWidget& widget = *widgets[size_t(i) % widgets.size()];
        switch (i % 3)
        {
        case 0:
            runner.Run(new CAlphaAction(0.0f, 1.0f, widget, duration), nullptr, nullptr, true);
            break;
        case 1:
            runner.Run(new CMoveAction(widget, {float(i), 10.0f}, duration), nullptr, nullptr, true);
            break;
        default:
            runner.Run(new CSequenceAction(new CDelayAction(duration), new CDelayAction(duration)), nullptr,
                       nullptr, true);
        }
    }
    // Takes the first update out of the measurement, so the loop times actions that are already
    // running.
    runner.Update();
    for (auto _ : state)
    {
        time.Advance(16);
        runner.Update();
    }
    // The inverted rate is seconds per action update, which the console prints with a unit prefix.
    // With 1,000 actions, a million iterations in 20 s give 2e-8, shown as 20n.
    state.counters["ns_per_action"] =
        benchmark::Counter(double(count) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(ActionsUpdate)->Arg(1000);

} // namespace

namespace
{

// A level "L" of one scene "S" (guid "S1") and a level record of the script section holding that scene's
// record of `count` or blocks, each waiting for three blocks picked at random.
class CGeneratedScript
{
public:
    // The level is loaded first because the record must carry the guid its scene really has. The
    // record is then written field by field at the layout's offsets.
    explicit CGeneratedScript(int count)
    {
        m_Data = std::make_unique<qe::CLevelData>(m_Sources.Providers(), m_Time);
        m_Data->Load(vx::CPathString(vx::misc::Utf8ToWide(m_Sources.WriteLevel(
            "l", vx::test::LevelXml("L", "", {"S"}), {{"S", vx::test::SceneXml("S", "guid=\"S1\"", "")}}))));
        m_Level = m_Data->CreateLevel(nullptr);

        constexpr uint32_t inputs = 3;
        // All blocks have three inputs and so one size, which lets block i be found by
        // multiplication. A varying input count would need a running offset instead.
        const uint32_t blockSize = script::orblock::HeaderSize + inputs * script::GuidSize;
        const uint32_t sceneSize = script::scene::HeaderSize + uint32_t(count) * blockSize;
        // Resizing zero-fills the buffer, so fields not written below read as 0, among them the
        // block counts of the other kinds. The raw pointers taken next stay valid only because the
        // vector is not resized again.
        m_Record.resize(script::level::HeaderSize + sceneSize);
        uint8_t* const level = m_Record.data();
        vx::IdString("L").WriteRecord(level + script::level::Id);
        vx::misc::WriteLeU32(level + script::level::SceneCount, 1);
        vx::misc::WriteLeU32(level + script::level::BlockCount, uint32_t(count));
        vx::misc::WriteLeU32(level + script::level::Size, uint32_t(m_Record.size()));
        uint8_t* const scene = level + script::level::HeaderSize;
        vx::misc::WriteLeU64(scene + script::scene::Guid, m_Level->GetScenes().front()->GetGuid());
        // Kinds without blocks get empty ranges: those up to Or start right after the header,
        // where the or blocks begin, and those after it start at the scene's end.
        for (uint32_t kind = 1; kind < script::BlockKindCount; ++kind)
        {
            const bool afterOr = kind > uint32_t(script::BlockKind::Or);
            vx::misc::WriteLeU32(scene + script::scene::StartOffset(script::BlockKind(kind)),
                                 afterOr ? sceneSize : script::scene::HeaderSize);
        }
        vx::misc::WriteLeU32(scene + script::scene::CountOffset(script::BlockKind::Or), uint32_t(count));
        vx::misc::WriteLeU32(scene + script::scene::Size, sceneSize);
        // The fixed seed gives both benchmarks the same connections for the same count, so their
        // times can be compared.
        vx::misc::Srand(7);
        for (int i = 0; i < count; ++i)
        {
            uint8_t* const block = scene + script::scene::HeaderSize + size_t(i) * blockSize;
            vx::misc::WriteLeU32(block + script::block::Size, blockSize);
            // Guids run from 1 to count, and the inputs below are drawn from the same range. Each
            // input therefore names a block of this scene; for 500 blocks, a draw of 499 names
            // guid 500, the last one. A block may draw itself, or the same block twice.
            vx::misc::WriteLeU64(block + script::block::Guid, uint64_t(i) + 1);
            vx::IdString(("b" + std::to_string(i)).c_str()).WriteRecord(block + script::block::Id);
            vx::misc::WriteLeU32(block + script::orblock::InputCount, inputs);
            for (uint32_t n = 0; n < inputs; ++n)
                vx::misc::WriteLeU64(block + script::orblock::HeaderSize + n * script::GuidSize,
                                     uint64_t(vx::misc::Rand() % count) + 1);
        }
    }

    // The script receives a reference to the level and a view of the record, both owned by this
    // object. Keep the object alive longer than the scripts built from it, as the benchmarks do by
    // declaring it first.
    std::unique_ptr<qe::scripts::CLevelScript> Build() const
    {
        return std::make_unique<qe::scripts::CLevelScript>(
            *m_Level, vx::misc::CByteView(m_Record.data(), m_Record.size()));
    }

private:
    // The level holds its packages through the resource manager.
    vx::test::CResourceManagerScope m_Resources;
    vx::test::CLevelSources m_Sources;
    vx::test::CManualClock m_Clock{1000};
    vx::core::CTimeSystem m_Time{m_Clock};
    std::unique_ptr<qe::CLevelData> m_Data;
    std::unique_ptr<qe::CLevel> m_Level;
    std::vector<uint8_t> m_Record;
};

// The built script is a temporary, so each iteration times its destruction as well as its
// construction.
void LevelScriptBuild(benchmark::State& state)
{
    const CGeneratedScript generated(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(generated.Build());
}
BENCHMARK(LevelScriptBuild)->Arg(500)->Arg(4000)->Unit(benchmark::kMicrosecond);

// The listener arrays as every block asked about every block.
void PairwiseListenerPass(benchmark::State& state)
{
    // The script is built once, outside the loop, and must stay alive while its blocks are read
    // through the reference below.
    const CGeneratedScript generated(int(state.range(0)));
    const std::unique_ptr<qe::scripts::CLevelScript> built = generated.Build();
    const std::vector<std::unique_ptr<qe::scripts::CBlockBase>>& blocks =
        built->GetSceneScripts().front()->GetBlocks();
    for (auto _ : state)
    {
        // Fresh arrays in each iteration make their allocation and growth part of the measured
        // pass.
        std::vector<std::vector<qe::scripts::CBlockBase*>> listeners(blocks.size());
        // The work grows with the square of the count: 250,000 questions for 500 blocks, 16
        // million for 4,000. A listener naming the same block twice is added once, since it is
        // asked only once about each block.
        for (size_t b = 0; b < blocks.size(); ++b)
            for (const std::unique_ptr<qe::scripts::CBlockBase>& listener : blocks)
                if (listener->HasInput(*blocks[b]))
                    listeners[b].push_back(listener.get());
        benchmark::DoNotOptimize(listeners);
    }
}
BENCHMARK(PairwiseListenerPass)->Arg(500)->Arg(4000)->Unit(benchmark::kMicrosecond);

} // namespace
