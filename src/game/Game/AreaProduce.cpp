#include "Game/AreaProduce.h"

#include "qe/Scene.h"
#include "vx/misc/Log.h"
#include "vx/misc/Random.h"

#include <algorithm>

namespace game
{

namespace
{

constexpr int kMaxTries = 1000;

// A draw below the whole part of the extent, which counts as at least 1.
float DrawBelow(float extent)
{
    return static_cast<float>(vx::misc::Rand() % std::max(static_cast<int>(extent), 1));
}

} // namespace

CAreaProduce::CAreaProduce(qe::CScene& scene) : CAreaObject(scene) {}

CAreaProduce* CAreaProduce::Find(const qe::CScene& scene)
{
    auto* const area = dynamic_cast<CAreaProduce*>(scene.FindObject(vx::IdString("area_produce")));
    if (!area)
        VX_LOG("game", vx::misc::LogError, "Scene '%s' has no meadow \"area_produce\"", scene.GetId().CStr());
    return area;
}

std::unique_ptr<qe::CSceneObject> CAreaProduce::Clone() const
{
    return std::make_unique<CAreaProduce>(*this);
}

vx::core::CVector2 CAreaProduce::GetRandomPoint()
{
    const std::vector<vx::core::CVector2>& points = GetPoints();
    if (points.empty())
    {
        VX_LOG("game", vx::misc::LogWarning, "Meadow '%s' has no points; its position stands for a random point",
               GetId().CStr());
        return GetPosition();
    }
    float left = points.front().X;
    float top = points.front().Y;
    float right = left;
    float bottom = top;
    for (const vx::core::CVector2& point : points)
    {
        left = std::min(left, point.X);
        right = std::max(right, point.X);
        top = std::min(top, point.Y);
        bottom = std::max(bottom, point.Y);
    }
    for (int tries = 0; tries < kMaxTries; ++tries)
    {
        const float x = left + DrawBelow(right - left);
        const float y = top + DrawBelow(bottom - top);
        if (HitTest({static_cast<float>(static_cast<int>(x)), static_cast<float>(static_cast<int>(y))}))
            return {x, y};
    }
    VX_LOG("game", vx::misc::LogWarning, "No random point of meadow '%s' in %d tries; its first point is taken",
           GetId().CStr(), kMaxTries);
    return points.front();
}

void CAreaProduce::SaveTiles(CAreaProduceState& /*state*/) const {}

void CAreaProduce::RestoreTiles(const CAreaProduceState& /*state*/) {}

} // namespace game
