#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace vx::graphics
{
class CRenderer;
}

namespace vx::bench
{

// The virtual screen the first frames are drawn on, stretched over a 1920 x 1080 back buffer.
constexpr int kColdSourceWidth = 2730;
constexpr int kColdSourceHeight = 1536;

// A screen whose first frame is measured from a cold start. It is made once the resource manager and the
// engine's factories exist and before "game.pack" registers, so factories of its own see the packages
// load; Build makes the screen from the loaded packages, Draw draws it, Drop lets it go before the packages
// are released.
class IColdScreen
{
public:
    virtual ~IColdScreen() = default;

    virtual void Build() = 0;
    virtual void Draw(graphics::CRenderer& renderer) = 0;
    virtual void Drop() = 0;
};

// Each iteration, from a cold resource manager: register "game.pack", finish "main_package", build the
// screen, draw and capture its first frame (every texture decoded and uploaded), drop it, unload. The peer
// is libpng's simplified API decoding the background, the windmill strip and the font sheet from memory.
// Counters give each phase in ms and the first frame over the peer.
void MeasureColdFirstFrame(benchmark::State& state, const std::function<std::unique_ptr<IColdScreen>()>& make);

} // namespace vx::bench
