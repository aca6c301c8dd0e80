/*
 * A polygon in the scene that answers hit tests and draws nothing but an optional debug outline.
 * Its points come from the dump record, and position and size are worked out from them on each
 * call instead of being stored. The hit test runs the edges one by one through CountCrossing and
 * judges by the crossings on both sides. Whether outlines are shown is one setting shared by all
 * areas, read on first use and then kept.
 */
#include "qe/objects/AreaObject.h"

#include "vx/core/SettingsGroup.h"
#include "vx/fs/ApplicationInfo.h"
#include "vx/graphics/Quad.h"
#include "vx/graphics/Renderer.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace qe
{

namespace
{

const vx::IdString SettingsGroupName("settings");
const vx::IdString DebugRenderKey("debug_render");

// Empty means not read yet, which differs from a stored false. As a local static it is created on
// the first call.
std::optional<bool>& OutlineSetting()
{
    static std::optional<bool> s_Shown;
    return s_Shown;
}

// The crossings of one edge with the horizontal test segment through the point.
struct SCrossings
{
    int left = 0;
    int right = 0;
    bool onPoint = false;
};

constexpr float TestReach = 10000.0f; // the test segment's half length

// An edge owns its start point but not its end point, so a vertex shared by two edges is looked at
// once. At such a vertex the edge before it decides: with the line at 5, a path through heights 0,
// 5, 10 gives -5 * 5, below zero, and counts; a peak 0, 5, 0 gives 25 and does not.
void CountCrossing(const vx::core::CVector2& point, float beforeY, const vx::core::CVector2& from,
                   const vx::core::CVector2& to, SCrossings& crossings)
{
    if (from.Y == point.Y && to.Y == point.Y)
        return; // lies on the line
    // Skips edges whose height is under about 0.00000005, which also keeps the division below away
    // from zero.
    if (std::abs(2 * TestReach * (to.Y - from.Y)) < 0.001f)
        return; // parallel to the line
    const float t = (point.Y - from.Y) / (to.Y - from.Y);
    // Written as a negated range so that a t that is not a number is dropped too.
    if (!(t >= 0.0f && t < 1.0f))
        return; // off the edge, or at its end point
    const float x = from.X + t * (to.X - from.X);
    if (!(x >= point.X - TestReach && x <= point.X + TestReach))
        return;
    // Through the start vertex: a crossing only where the path passes from one side of the line to the other.
    if (from.Y == point.Y && !((beforeY - point.Y) * (to.Y - point.Y) < 0))
        return;
    if (x == point.X)
        crossings.onPoint = true;
    else if (x < point.X)
        ++crossings.left;
    else
        ++crossings.right;
}

} // namespace

CAreaObject::CAreaObject(CScene& scene) : CSceneObject(scene) {}

void CAreaObject::LoadFromDump(const CObjectRecord& record)
{
    CSceneObject::LoadFromDump(record);
    const uint32_t count = record.GetAreaData().pointCount;
    m_Points.resize(count);
    for (uint32_t i = 0; i < count; ++i)
        m_Points[i] = record.GetAreaPoint(i);
}

vx::res::Result CAreaObject::CollectDependencies(std::vector<vx::IdString>& /*out*/, const vx::IdString& /*filter*/)
{
    return vx::res::ResOk;
}

// Counts crossings to the left and right of the point, and both must be odd. In the square from
// (0,0) to (10,10), the point (5,5) has one on each side and is inside; (15,5) has two on the left
// and none on the right.
bool CAreaObject::HitTest(const vx::core::CVector2& point)
{
    if (m_Points.size() < 3)
        return false;
    SCrossings crossings;
    // The first vertex is preceded by the last, as the polygon is closed.
    float beforeY = m_Points.back().Y;
    for (size_t k = 0; k < m_Points.size() && !crossings.onPoint; ++k)
    {
        const vx::core::CVector2& from = m_Points[k];
        CountCrossing(point, beforeY, from, m_Points[(k + 1) % m_Points.size()], crossings);
        beforeY = from.Y;
    }
    return crossings.onPoint || (crossings.left % 2 == 1 && crossings.right % 2 == 1);
}

std::unique_ptr<CSceneObject> CAreaObject::Clone() const
{
    return std::make_unique<CAreaObject>(*this);
}

// The average of the vertices, not the centre of the surface: (0,0), (6,0) and (0,6) give (2,2).
vx::core::CVector2 CAreaObject::GetPosition() const
{
    if (m_Points.empty())
        return {};
    vx::core::CVector2 sum;
    for (const vx::core::CVector2& point : m_Points)
    {
        sum.X += point.X;
        sum.Y += point.Y;
    }
    const float count = static_cast<float>(m_Points.size());
    return {sum.X / count, sum.Y / count};
}

void CAreaObject::SetPosition(float x, float y)
{
    // Taken once before the loop, because moving the points changes what GetPosition returns.
    const vx::core::CVector2 centre = GetPosition();
    for (vx::core::CVector2& point : m_Points)
    {
        point.X += x - centre.X;
        point.Y += y - centre.Y;
    }
}

// The extent of the bounding box, so points from X 2 to 12 give a width of 10.
vx::core::CVector2 CAreaObject::GetSize() const
{
    if (m_Points.empty())
        return {};
    const auto [left, right] = std::minmax_element(m_Points.begin(), m_Points.end(),
                                                   [](const auto& a, const auto& b) { return a.X < b.X; });
    const auto [top, bottom] = std::minmax_element(m_Points.begin(), m_Points.end(),
                                                   [](const auto& a, const auto& b) { return a.Y < b.Y; });
    return {right->X - left->X, bottom->Y - top->Y};
}

bool CAreaObject::IsOutlineShown()
{
    std::optional<bool>& shown = OutlineSetting();
    if (!shown)
    {
        const vx::core::CSettingsGroup* settings =
            vx::fs::CApplicationInfo::Instance().GetSettings().FindChild(SettingsGroupName, false);
        // Only the exact text "true" turns the outline on; a missing group counts as off.
        shown = settings && settings->GetAttribute(DebugRenderKey) == "true";
    }
    return *shown;
}

// An empty value makes the next IsOutlineShown read the settings again, while true or false
// overrides them.
void CAreaObject::ResetOutlineSetting(std::optional<bool> shown)
{
    OutlineSetting() = shown;
}

void CAreaObject::Draw(vx::graphics::CRenderer& renderer)
{
    if (m_Points.empty() || !IsOutlineShown())
        return;
    const vx::core::CColor white;
    for (size_t k = 0; k < m_Points.size(); ++k)
        renderer.DrawLine(m_Points[k], m_Points[(k + 1) % m_Points.size()], white);
    const vx::core::CVector2 centre = GetPosition();
    constexpr float Half = 3.0f; // the mark is 6 x 6
    renderer.FillQuad(vx::graphics::CQuad{{{centre.X - Half, centre.Y - Half},
                                           {centre.X + Half, centre.Y - Half},
                                           {centre.X + Half, centre.Y + Half},
                                           {centre.X - Half, centre.Y + Half}}},
                      white);
}

} // namespace qe
