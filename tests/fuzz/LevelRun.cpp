/*
 * Builds a level from level data and drives it for six frames. A frame moves the clock first, then
 * the time system that reads it, then updates the level and draws its scenes, so that a draw shows
 * the state of its own frame. Level data that gives no level ends the run at once.
 */
#include "LevelRun.h"

#include "qe/Level.h"
#include "qe/LevelData.h"
#include "qe/SavableState.h"
#include "qe/Scene.h"
#include "qe/scripts/LevelScript.h"

#include <array>
#include <memory>

namespace vx::fuzz
{
namespace
{

constexpr int Frames = 6;
constexpr int64_t FrameMs = 100;

class CFuzzOwner final : public qe::CSavableState
{
public:
    bool UpdateState() override { return true; }
};

} // namespace

void CLevelRun::Play(const qe::CLevelData& data)
{
    CFuzzOwner owner;
    const std::unique_ptr<qe::CLevel> level = data.CreateLevel(&owner);
    if (!level)
        return;
    if (qe::scripts::CLevelScript* const script = level->GetScript())
        script->Start();
    for (int frame = 0; frame < Frames; ++frame)
    {
        m_Clock.Advance(FrameMs);
        m_Time.Advance();
        level->Update();
        for (const std::unique_ptr<qe::CScene>& scene : level->GetScenes())
            scene->Draw(m_Rendering.Renderer());
        // Frames / 2 is 3, so the click follows the fourth frame's draw and two more frames run
        // after it.
        if (frame == Frames / 2 && !level->GetScenes().empty())
        {
            qe::CScene& scene = *level->GetScenes().front();
            const std::array<int32_t, 2> size = scene.GetSize();
            (void)scene.OnClick({static_cast<float>(size[0]) / 2.0f, static_cast<float>(size[1]) / 2.0f}, "");
        }
    }
    (void)m_Rendering.Drawn();
}

} // namespace vx::fuzz
