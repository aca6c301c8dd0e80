/*
 * Puts an animation clip into a scene as an object that can be placed, hit, played, saved and
 * loaded in steps. The dump data is kept in m_Data and applied to the clip by LoadAssets. Bind
 * then brings the loaded clip to its starting state once, and the methods that depend on that
 * state call it first. FlagAnimated decides whether Update advances the clip.
 */
#include "qe/objects/ClipObject.h"

#include "Placement.h"
#include "qe/Level.h"
#include "qe/Scene.h"
#include "qe/objects/SceneObjectState.h"
#include "vx/anim/ClipPlacement.h"
#include "vx/core/TimeGroup.h"
#include "vx/core/TimeSystem.h"


namespace qe
{

namespace
{

// Clips run on the time system of their scene's level.
vx::core::CTimeSystem& TimeSystemOf(const CScene& scene)
{
    // A scene without a level falls back to the shared instance.
    return scene.GetLevel() ? scene.GetLevel()->GetClock().GetTimeSystem() : vx::core::CTimeSystem::Instance();
}

} // namespace

CClipObject::CClipObject(CScene& scene) : CSceneObject(scene), m_Clip(TimeSystemOf(scene)) {}

// m_Preload is left out: it holds pointers collected from the other object's clip, so a copy
// starts with no loading in progress.
CClipObject::CClipObject(const CClipObject& other)
    : CSceneObject(other), m_Clip(other.m_Clip), m_ClipFlags(other.m_ClipFlags), m_Data(other.m_Data)
{
}

CClipObject::~CClipObject() = default;

void CClipObject::LoadFromDump(const CObjectRecord& record)
{
    CSceneObject::LoadFromDump(record);
    m_Data = record.GetClipData();
    m_ClipFlags = (m_Data.useAlpha ? FlagUseAlpha : 0) | (m_Data.animated ? FlagAnimated : 0);
}

// Does its work once per load and returns at once while the clip has no objects or is not the
// asset named in m_Data. That makes it cheap to call from Update, Draw and HitTest alike.
void CClipObject::Bind()
{
    if (IsBound() || m_Clip.GetObjects().empty() || !(m_Clip.GetId() == m_Data.assetId))
        return;
    m_ClipFlags |= FlagBound;
    // The clip is made visible while its time is set, and its former visibility is put back at the
    // end.
    const bool visible = m_Clip.IsVisible();
    m_Clip.SetVisible(true);
    m_Clip.SetTime(0);
    if (IsAnimated())
    {
        const int32_t duration = m_Clip.GetDuration();
        if (duration > 0)
            m_Clip.SetTimeKeepState(duration);
    }
    std::vector<vx::anim::CClipObject*> objects;
    m_Clip.CollectObjects(objects);
    // Runs after the time changes, to silence any sound they may have started.
    for (vx::anim::CClipObject* object : objects)
        object->StopSounds();
    m_Clip.SetVisible(visible);
}

void CClipObject::Play()
{
    m_ClipFlags |= FlagAnimated;
    RestartObjects();
    m_Clip.SetTime(0);
}

// Restarts the objects but, unlike Play, leaves the clip's time alone.
void CClipObject::Stop()
{
    m_ClipFlags &= ~FlagAnimated;
    RestartObjects();
}

void CClipObject::RestartObjects()
{
    // Reverse iterators rather than std::views::reverse, which clang 14 (the fuzz preset) cannot instantiate
    // over libstdc++ 12.
    const vx::anim::CClipObjects& objects = m_Clip.GetObjects();
    for (auto object = objects.rbegin(); object != objects.rend(); ++object)
        (*object)->Restart();
}

vx::res::Result CClipObject::CollectDependencies(std::vector<vx::IdString>& out, const vx::IdString& /*filter*/)
{
    if (!m_Clip.GetId().IsEmpty())
        out.push_back(m_Clip.GetId());
    return m_Clip.CollectDependencies(out, vx::IdString());
}

void CClipObject::Update()
{
    Bind();
    if (IsAnimated())
        m_Clip.Update();
}

// Tests the clip's rectangle first. Without FlagUseAlpha that is the answer; with it, the clip's
// own objects decide.
bool CClipObject::HitTest(const vx::core::CVector2& point)
{
    const float* design = m_Clip.GetDesignRect();
    vx::core::CVector2 uv;
    if (!ToSourcePixel(LocalOffset(point, m_Clip.m_Position, m_Clip.m_Angle), GetSize(), design[2], design[3], uv))
        return false;
    if ((m_ClipFlags & FlagUseAlpha) == 0)
        return true;
    Bind();
    if (m_Clip.IsAbsolute())
        return m_Clip.HitTest(point); // its objects stand where the scene shows them
    // The design point under the scene point: mirrored as the clip draws.
    const float u = (m_Clip.m_Flags & vx::anim::CClip::MirrorX) ? design[2] - uv.X : uv.X;
    // Mirroring counts from the far edge: in a design 100 high, 30 becomes 70. The design origin
    // is added afterwards.
    const float v = (m_Clip.m_Flags & vx::anim::CClip::MirrorY) ? design[3] - uv.Y : uv.Y;
    return m_Clip.HitTest({design[0] + u, design[1] + v});
}

std::unique_ptr<CSceneObject> CClipObject::Clone() const
{
    return std::make_unique<CClipObject>(*this);
}

// The objects of an absolute clip hold scene coordinates, so they are shifted by the difference,
// which must be taken before m_Position is overwritten. Going from X 10 to 25 moves them by 15.
void CClipObject::SetPosition(float x, float y)
{
    if (m_Clip.IsAbsolute())
        vx::anim::MoveObjects(m_Clip.GetObjects(), {x - m_Clip.m_Position.X, y - m_Clip.m_Position.Y});
    m_Clip.m_Position = {x, y};
}

// Absolute objects are turned by the change in angle around the current position, so the old angle
// is needed until they have moved.
void CClipObject::SetAngle(float radians)
{
    if (m_Clip.IsAbsolute())
        vx::anim::RotateObjects(m_Clip.GetObjects(), radians - m_Clip.m_Angle, m_Clip.m_Position);
    m_Clip.m_Angle = radians;
}

void CClipObject::SaveState(CSceneObjectState& state) const
{
    state.m_Flags = static_cast<int>(m_Flags | (IsAnimated() ? SavedAnimated : 0));
}

// A state with another guid is refused before anything is changed.
bool CClipObject::LoadState(const CSceneObjectState& state)
{
    if (state.GetGuid() != GetGuid())
        return false;
    const auto flags = static_cast<uint32_t>(state.m_Flags.Get());
    m_Z = state.m_Z.Get();
    // Replaces the animated bit alone; the bound and alpha bits stay as they are.
    m_ClipFlags = (flags & SavedAnimated) ? (m_ClipFlags | FlagAnimated) : (m_ClipFlags & ~FlagAnimated);
    m_Flags = static_cast<uint16_t>(flags);
    Bind();
    return true;
}

// Meant to be called until it returns true. The first call loads and places the clip; later calls
// load textures for one object at a time. With three objects that each finish in one call, the
// fourth call returns true.
bool CClipObject::LoadAssets()
{
    if (m_Preload)
    {
        // The cursor moves on only when the object reports its textures loaded, so an unfinished
        // one is tried again on the next call.
        if (!m_Preload->done && m_Preload->objects[m_Preload->cursor]->LoadTextures() &&
            ++m_Preload->cursor == m_Preload->objects.size())
            m_Preload->done = true;
        if (!m_Preload->done)
            return false;
        m_Preload.reset();
        return true;
    }
    m_Clip.Load(m_Data.assetId);
    m_Clip.m_Color = m_Data.color;
    // Placement follows Load because the objects of an absolute clip must exist to be moved, and
    // position precedes angle because the turn is made around it.
    SetPosition(m_Data.offset.X, m_Data.offset.Y);
    m_Clip.SetSize(m_Data.size.X, m_Data.size.Y);
    SetAngle(m_Data.angle);
    m_Clip.m_Flags |= (m_Data.flipH ? vx::anim::CClip::MirrorX : 0) | (m_Data.flipV ? vx::anim::CClip::MirrorY : 0);
    Bind();
    // An object that is not drawn is finished here, without its textures being loaded ahead.
    if (HasAnyFlag(NotDrawn))
        return true;
    m_Preload = std::make_unique<SPreload>();
    m_Clip.CollectObjects(m_Preload->objects);
    m_Preload->done = m_Preload->objects.empty();
    return false;
}

void CClipObject::UnloadAssets()
{
    m_Clip.Clear();
    // Lets Bind prepare the clip again after the next load.
    m_ClipFlags &= ~FlagBound;
}

void CClipObject::Draw(vx::graphics::CRenderer& renderer)
{
    Bind();
    m_Clip.Render(renderer);
}

} // namespace qe
