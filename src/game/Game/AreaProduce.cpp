/*
 * Picks random points on the meadow, plants grass on it and finds tiles for the animals. A click
 * takes water from the well and, if there is some, grows a patch whose tiles are listed in
 * m_Tiles. FindFood reorders that list by distance and draws from its near end; RemoveTile
 * shortens it and announces when it is empty. The random points are drawn from a bounding box
 * measured once, so the position and points must be set before its first use.
 */
#include "Game/AreaProduce.h"

#include "Core/GameEvents.h"
#include "Core/LevelEvents.h"
#include "Game/objects/PetFood.h"
#include "Game/service/Well.h"
#include "Game/states/AreaProduceState.h"
#include "Misc/GameConstants.h"
#include "Misc/GameMath.h"

#include "qe/Scene.h"
#include "qe/objects/ImageObject.h"
#include "vx/misc/Assert.h"
#include "vx/misc/Log.h"
#include "vx/misc/Random.h"
#include "vx/sound/BaseAudioManager.h"

#include <algorithm>
#include <cmath>

namespace game
{

namespace
{

// Limits the rejected draws, so a shape that fills little or none of its box cannot loop forever.
constexpr int kMaxTries = 1000;
constexpr int kCentreAmount = 28;

// The patch around the centre tile: offsets in tile sizes, and the amount of each tile.
struct SRingTile
{
    float m_X;
    float m_Y;
    int m_Amount;
};
// The diagonal tiles lie about 0.71 tile sizes from the centre and the straight ones 0.85, so the
// patch overlaps into a rough circle. With the centre's 28, a complete patch holds 28 + 4 * 11 + 4
// * 7 = 100.
constexpr SRingTile kRing[] = {
    {0.5f, 0.5f, 11},  {0.5f, -0.5f, 11}, {-0.5f, 0.5f, 11}, {-0.5f, -0.5f, 11},
    {0.85f, 0.0f, 7},  {-0.85f, 0.0f, 7}, {0.0f, 0.85f, 7},  {0.0f, -0.85f, 7},
};

// A draw below the whole part of the extent; an extent under 1 counts as 1.
float DrawBelow(float extent)
{
    // The test keeps the modulus from being zero or negative and the cast from meeting infinity or
    // NaN. An extent of 3.7 draws 0, 1 or 2.
    const int whole = std::isfinite(extent) && extent >= 1.0f ? static_cast<int>(extent) : 1;
    return static_cast<float>(vx::misc::Rand() % whole);
}

vx::core::CVector2 Whole(float x, float y)
{
    // The casts cut towards zero: 14.5 becomes 14 and -2.7 becomes -2.
    return {static_cast<float>(static_cast<int>(x)), static_cast<float>(static_cast<int>(y))};
}

} // namespace

CAreaProduce::CAreaProduce(qe::CScene& scene) : CAreaObject(scene) {}

CAreaProduce* CAreaProduce::Find(const qe::CScene& scene)
{
    auto* const area = dynamic_cast<CAreaProduce*>(scene.FindObject(vx::IdString("area_produce")));
    if (!area)
    {
        VX_LOG("game", vx::misc::LogError, "Scene '%s' has no meadow \"area_produce\"", scene.GetId().CStr());
        return nullptr;
    }
    // Measures the box now, so later calls use the shape the meadow has at this moment.
    area->GetBounds();
    return area;
}

std::unique_ptr<qe::CSceneObject> CAreaProduce::Clone() const
{
    // The measured box and its ready flag are copied too, so the copy does not measure again.
    return std::make_unique<CAreaProduce>(*this);
}

bool CAreaProduce::OnClick(const vx::core::CVector2& point)
{
    CWell* const well = CWell::Find(GetScene());
    // The grass is planted at whole coordinates: a click at (120.8, 64.3) plants at (120, 64).
    if (well && well->TakeWater())
        GrowGrass(static_cast<int>(point.X), static_cast<int>(point.Y));
    return true;
}

const CAreaProduce::SBounds& CAreaProduce::GetBounds()
{
    if (m_BoundsReady)
        return m_Bounds;
    // Once this is set the box stays fixed, even if the meadow moves or its points change.
    m_BoundsReady = true;
    const vx::core::CVector2 position = GetPosition();
    // The box starts from the position, so it includes that even when the points lie elsewhere:
    // position (0, 0) with points from (100, 100) to (300, 200) gives a box of 300 x 200 at (0,
    // 0).
    float left = position.X;
    float top = position.Y;
    float right = left;
    float bottom = top;
    for (const vx::core::CVector2& point : GetPoints())
    {
        left = std::min(left, point.X);
        right = std::max(right, point.X);
        top = std::min(top, point.Y);
        bottom = std::max(bottom, point.Y);
    }
    m_Bounds = {left, top, right - left, bottom - top};
    return m_Bounds;
}

vx::core::CVector2 CAreaProduce::GetRandomPoint()
{
    const std::vector<vx::core::CVector2>& points = GetPoints();
    if (points.empty())
    {
        VX_LOG("game", vx::misc::LogWarning,
               "Meadow '%s' has no points; its position stands for a random point", GetId().CStr());
        return GetPosition();
    }
    const SBounds& bounds = GetBounds();
    for (int tries = 0; tries < kMaxTries; ++tries)
    {
        // x and y are drawn in separate statements, which fixes the order in which they use up
        // random numbers.
        const float x = bounds.m_Left + DrawBelow(bounds.m_Width);
        const float y = bounds.m_Top + DrawBelow(bounds.m_Height);
        // The test sees whole coordinates, but the result keeps the box's fraction: with a left
        // edge of 10.5 and a draw of 4, x is tested as 14 and returned as 14.5.
        if (HitTest(Whole(x, y)))
            return {x, y};
    }
    VX_LOG("game", vx::misc::LogWarning,
           "No random point of meadow '%s' in %d tries; its first point is taken", GetId().CStr(), kMaxTries);
    return points.front();
}

vx::core::CVector2 CAreaProduce::GetRandomPointWithMargins(float a, float b)
{
    const SBounds& bounds = GetBounds();
    const int wholeA = static_cast<int>(a);
    const int wholeB = static_cast<int>(b);
    vx::core::CVector2 first;
    for (int tries = 0; tries < kMaxTries; ++tries)
    {
        // The range shrinks by the margin on both sides: a width of 200 with a = 30 draws 0 to 139
        // beyond left + 30. If the margins leave less than 1, the draw is 0 and x stays at left +
        // a.
        const float x = bounds.m_Left + a + DrawBelow(bounds.m_Width - 2.0f * a);
        const float y = bounds.m_Top + b + DrawBelow(bounds.m_Height - 2.0f * b);
        // Kept untested as the fallback, so after the last try the result may lie off the meadow.
        if (tries == 0)
            first = {x, y};
        const int wholeX = static_cast<int>(x);
        const int wholeY = static_cast<int>(y);
        // One corner on the meadow is enough; neither the point itself nor the other three corners
        // are required to be on it.
        for (const int dx : {wholeA, -wholeA})
            for (const int dy : {wholeB, -wholeB})
                if (HitTest({static_cast<float>(wholeX + dx), static_cast<float>(wholeY + dy)}))
                    return {x, y};
    }
    VX_LOG("game", vx::misc::LogWarning,
           "No point of meadow '%s' with margins %g, %g in %d tries; the first candidate is taken",
           GetId().CStr(), static_cast<double>(a), static_cast<double>(b), kMaxTries);
    return first;
}

void CAreaProduce::GrowGrass(int x, int y)
{
    qe::CScene& scene = GetScene();
    CPetFood* const centre = CPetFood::Create(scene, this, kCentreAmount, static_cast<float>(x),
                                              static_cast<float>(y));
    // Without a centre tile nothing else happens: no ring, sound, splash or event.
    if (!centre)
        return;
    m_Tiles.push_back(centre);
    // The ring is scaled by the size of the centre tile just created. At x = 100 and a width of
    // 41, the offsets of 0.5 and -0.5 give 120 and 80, as the cast drops the half on both sides.
    const vx::core::CVector2 size = centre->GetSize();
    for (const SRingTile& tile : kRing)
    {
        const int qx = x + static_cast<int>(tile.m_X * size.X);
        const int qy = y + static_cast<int>(tile.m_Y * size.Y);
        // Only the ring tiles are tested against the meadow; the centre is planted wherever the
        // caller asks.
        if (HitTest({static_cast<float>(qx), static_cast<float>(qy)}))
            AddTile(tile.m_Amount, static_cast<float>(qx), static_cast<float>(qy));
    }
    VX_ASSERT(g_AudioManager);
    if (g_AudioManager)
        g_AudioManager->PlaySound(CGameConstants::Instance().m_GrassFeedingSound, -2.0f, -2.0f, -2, -2, -2.0f);
    ShowSplash(x, y);
    // Raised last, so that handlers find the new tiles already in the list.
    CGameEvents::Instance().GetLevelEvents().GrassGrown.Raise();
}

void CAreaProduce::AddTile(int amount, float x, float y)
{
    // A failed creation adds nothing. FindFood and SaveTiles rely on this, since they use each
    // listed pointer without a null test.
    if (CPetFood* const tile = CPetFood::Create(GetScene(), this, amount, x, y))
        m_Tiles.push_back(tile);
}

void CAreaProduce::ShowSplash(int x, int y)
{
    qe::CScene& scene = GetScene();
    qe::CImageObject* const splash = scene.GetImageObject(vx::IdString("water_splashes"));
    // A missing splash is reported by the lookup; the level's placeholder that stands in is left alone.
    if (!splash || &splash->GetScene() != &scene)
        return;
    // One splash object serves every watering: it is moved, unhidden and its animation restarted,
    // so a new watering cuts short a splash still playing.
    splash->SetPosition(static_cast<float>(x), static_cast<float>(y));
    splash->m_Flags &= static_cast<uint16_t>(~qe::CSceneObject::FlagHidden);
    splash->m_AnimationTime = 0;
    splash->m_Z = static_cast<float>(scene.GetSize()[1]);
}

CPetFood* CAreaProduce::FindFood(const vx::core::CVector2& point)
{
    // Distances once per tile, then one sort by (distance, creation number): repeatable for equal distances.
    struct SEntry
    {
        float m_Distance;
        CPetFood* m_Tile;
    };
    std::vector<SEntry> entries;
    entries.reserve(m_Tiles.size());
    for (CPetFood* const tile : m_Tiles)
        entries.push_back({DirectionTo(tile->GetPosition(), point).m_Length, tile});
    std::sort(entries.begin(), entries.end(),
              [](const SEntry& lhs, const SEntry& rhs)
              {
                  if (lhs.m_Distance != rhs.m_Distance)
                      return lhs.m_Distance < rhs.m_Distance;
                  return lhs.m_Tile->GetCreationNumber() < rhs.m_Tile->GetCreationNumber();
              });
    // The sorted order is written back to the member list, so it is also the order in which
    // SaveTiles writes.
    for (size_t i = 0; i < entries.size(); ++i)
        m_Tiles[i] = entries[i].m_Tile;
    // This must come before the draw: with no tiles k would still be 1 and the index would miss
    // the empty list.
    if (m_Tiles.empty())
        return nullptr;
    // k stays between 1 and the number of tiles: 1 tile gives 1, 2 give 1 and 10 give 5.
    const int k = static_cast<int>(static_cast<float>(m_Tiles.size()) * 0.45f + 1.0f);
    return m_Tiles[static_cast<size_t>(vx::misc::Rand() % k)];
}

void CAreaProduce::RemoveTile(const CPetFood* tile)
{
    // The tile is taken off the list but not destroyed, as the scene owns it. A tile not listed
    // changes nothing, yet an empty list still raises the event.
    const auto found = std::find(m_Tiles.begin(), m_Tiles.end(), tile);
    if (found != m_Tiles.end())
        m_Tiles.erase(found);
    if (m_Tiles.empty())
        CGameEvents::Instance().GetLevelEvents().GrassEnded.Raise();
}

bool CAreaProduce::HasTile(const CPetFood* tile) const
{
    return std::find(m_Tiles.begin(), m_Tiles.end(), tile) != m_Tiles.end();
}

void CAreaProduce::SaveTiles(CAreaProduceState& state) const
{
    for (const CPetFood* const tile : m_Tiles)
    {
        // Elements are added to whatever the state already holds, so the caller passes an empty
        // one.
        CFoodState& record = state.m_AreaItems.Add();
        record.m_FoodVal = tile->GetAmount();
        const vx::core::CVector2 position = tile->GetPosition();
        record.m_FoodCenterPos.m_X = position.X;
        record.m_FoodCenterPos.m_Y = position.Y;
    }
}

void CAreaProduce::RestoreTiles(const CAreaProduceState& state)
{
    // Restored tiles go through AddTile, not GrowGrass, so loading makes no sound, splash or
    // GrassGrown event and repeats no hit test.
    for (const auto& record : state.m_AreaItems.GetElements())
    {
        const int amount = record->m_FoodVal.Get();
        const vx::core::CVector2 position{record->m_FoodCenterPos.m_X.Get(), record->m_FoodCenterPos.m_Y.Get()};
        if (amount <= 0)
        {
            VX_LOG("game", vx::misc::LogInfo, "A saved grass tile without food (%d) is skipped", amount);
            continue;
        }
        // A NaN position would give a NaN distance, and the sort in FindFood needs distances that
        // can be ordered.
        if (!std::isfinite(position.X) || !std::isfinite(position.Y))
        {
            VX_LOG("game", vx::misc::LogWarning, "A saved grass tile at a position that is not a number is skipped");
            continue;
        }
        AddTile(amount, position.X, position.Y);
    }
}

} // namespace game
