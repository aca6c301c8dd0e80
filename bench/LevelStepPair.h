#pragma once

#include "AlternatePasses.h"
#include "StepSplit.h"

#include "Game/LevelView.h"

#include "qe/Scene.h"
#include "support/ScopedTimeSystem.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace vx::bench
{

// A running level's frame step, CLevelView::Update, against qe::CScene::Update of the same scene, each pass
// a frame of frameMs on the test's clock; the engine's steps that allocate are timed apart from the steady
// ones. Reports the pair's and the split's counters.
inline void CompareLevelStep(benchmark::State& state, game::CLevelView& view, test::CScopedTimeSystem& time,
                             int32_t frameMs)
{
    qe::CScene& scene = *view.GetScene();
    // A first step of each grows what a step keeps.
    view.Update();
    scene.Update();
    CStepSplit steps;
    const SPairSeconds seconds = AlternatePasses(
        state,
        [&] {
            time.Advance(frameMs);
            steps.Run([&] { view.Update(); });
        },
        [&] {
            time.Advance(frameMs);
            scene.Update();
        });
    steps.Report(state, seconds);
}

} // namespace vx::bench
