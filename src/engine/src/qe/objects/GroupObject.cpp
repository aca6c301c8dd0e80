/*
 * Treats a list of scene objects as one object: the group owns its children and passes updates,
 * hit tests, placement, state and loading on to them. Children are built from the records that
 * follow the group's own, or cloned from another group, and both ways go through AddChild, which
 * sets their owner. The order of the list matters, since the first child is hit first, drawn last
 * and stands for the group's position, size and angle.
 */
#include "qe/objects/GroupObject.h"

#include "ObjectLookup.h"
#include "qe/Scene.h"
#include "qe/objects/AreaObject.h"
#include "qe/objects/ClipObject.h"
#include "qe/objects/ImageObject.h"
#include "qe/objects/SceneObjectState.h"

namespace qe
{

CGroupObject::CGroupObject(CScene& scene) : CSceneObject(scene) {}

// A deep copy: each child is cloned, and AddChild makes this group its owner instead of the other
// one.
CGroupObject::CGroupObject(const CGroupObject& other) : CSceneObject(other)
{
    m_Children.reserve(other.m_Children.size());
    for (const std::unique_ptr<CSceneObject>& child : other.m_Children)
        AddChild(child->Clone());
}

void CGroupObject::LoadFromDump(const CObjectRecord& record)
{
    CSceneObject::LoadFromDump(record);
    const uint32_t count = record.GetChildCount();
    CObjectRecord cursor = record.GetFirstChild();
    m_Children.reserve(count);
    // The loop does not move the cursor itself; it counts on CreateObject to leave it at the next
    // sibling. The group can end up with fewer children than count.
    for (uint32_t i = 0; i < count; ++i)
    {
        std::unique_ptr<CSceneObject> child = GetScene().CreateObject(cursor);
        if (!child)
            break; // a record the scene can not build: nothing after it can be reached
        AddChild(std::move(child));
    }
}

// The group takes over the child, which keeps a plain pointer back to it.
void CGroupObject::AddChild(std::unique_ptr<CSceneObject> child)
{
    child->m_Owner = this;
    m_Children.push_back(std::move(child));
}

// Looks at direct children only and returns the first match. The group still owns the returned
// object.
CSceneObject* CGroupObject::FindChild(const vx::IdString& id) const
{
    for (const std::unique_ptr<CSceneObject>& child : m_Children)
        if (child->GetId() == id)
            return child.get();
    return nullptr;
}

// Searches depth first, testing a child before its contents. If the first child is a group holding
// X and the second child is itself X, the inner one is found.
CSceneObject* CGroupObject::FindDescendant(const vx::IdString& id) const
{
    for (const std::unique_ptr<CSceneObject>& child : m_Children)
    {
        if (child->GetId() == id)
            return child.get();
        if (const auto* group = dynamic_cast<const CGroupObject*>(child.get()))
            if (CSceneObject* found = group->FindDescendant(id))
                return found;
    }
    return nullptr;
}

// The lookup result is passed on even when it is null, together with the level's placeholder for
// this type; the two getters below work the same way.
CImageObject* CGroupObject::GetImageObject(const vx::IdString& id) const
{
    return TypedOrPlaceholder(FindChild(id), ObjectType::Image, "Image", id, GetScene(), &CLevel::GetPlaceholderImage);
}

CClipObject* CGroupObject::GetClipObject(const vx::IdString& id) const
{
    return TypedOrPlaceholder(FindChild(id), ObjectType::Clip, "Clip", id, GetScene(), &CLevel::GetPlaceholderClip);
}

CAreaObject* CGroupObject::GetAreaObject(const vx::IdString& id) const
{
    return TypedOrPlaceholder(FindChild(id), ObjectType::Area, "Area", id, GetScene(), &CLevel::GetPlaceholderArea);
}

// Stops at the first child that fails and reports ResFailed instead of the child's own code. Ids
// added up to then stay in out.
vx::res::Result CGroupObject::CollectDependencies(std::vector<vx::IdString>& out, const vx::IdString& /*filter*/)
{
    for (const std::unique_ptr<CSceneObject>& child : m_Children)
        if (child->CollectDependencies(out, vx::IdString()) != 0)
            return vx::res::ResFailed;
    return vx::res::ResOk;
}

void CGroupObject::Update()
{
    for (const std::unique_ptr<CSceneObject>& child : m_Children)
        child->Update();
}

// Children marked NotClickable are passed over even if the point lies on them.
bool CGroupObject::HitTest(const vx::core::CVector2& point)
{
    for (const std::unique_ptr<CSceneObject>& child : m_Children)
        if (!child->HasAnyFlag(NotClickable) && child->HitTest(point))
            return true;
    return false;
}

std::unique_ptr<CSceneObject> CGroupObject::Clone() const
{
    return std::make_unique<CGroupObject>(*this);
}

// Gives every child the same position and keeps no distances between them: children at X 0 and 50
// both end up at x.
void CGroupObject::SetPosition(float x, float y)
{
    for (const std::unique_ptr<CSceneObject>& child : m_Children)
        child->SetPosition(x, y);
}

// The first child speaks for the whole group; an empty group gives a default vector.
vx::core::CVector2 CGroupObject::GetPosition() const
{
    return m_Children.empty() ? vx::core::CVector2() : m_Children.front()->GetPosition();
}

vx::core::CVector2 CGroupObject::GetSize() const
{
    return m_Children.empty() ? vx::core::CVector2() : m_Children.front()->GetSize();
}

void CGroupObject::SetSize(float width, float height)
{
    for (const std::unique_ptr<CSceneObject>& child : m_Children)
        child->SetSize(width, height);
}

float CGroupObject::GetAngle() const
{
    return m_Children.empty() ? 0.0f : m_Children.front()->GetAngle();
}

void CGroupObject::SetAngle(float radians)
{
    for (const std::unique_ptr<CSceneObject>& child : m_Children)
        child->SetAngle(radians);
}

void CGroupObject::SaveState(CSceneObjectState& state) const
{
    CSceneObject::SaveState(state);
    for (const std::unique_ptr<CSceneObject>& child : m_Children)
    {
        // An existing state for the guid is reused, so saving again into the same state does not
        // add a second entry for the child.
        CSceneObjectState* childState = state.FindChildState(child->GetGuid());
        child->SaveState(childState ? *childState : state.AddChildState(child->GetGuid()));
    }
}

// A child with no saved state keeps its current values and is no failure. If a child refuses its
// state, the children before it have already taken theirs.
bool CGroupObject::LoadState(const CSceneObjectState& state)
{
    if (!CSceneObject::LoadState(state))
        return false;
    for (const std::unique_ptr<CSceneObject>& child : m_Children)
    {
        const CSceneObjectState* childState = state.FindChildState(child->GetGuid());
        if (childState && !child->LoadState(*childState))
            return false;
    }
    return true;
}

// Loads one step of one child per call, to be repeated until it returns true. With the cursor out
// of range, the first call only sets it to 0. Two children that each finish in one call then give
// false, false, true.
bool CGroupObject::LoadAssets()
{
    if (m_Children.empty())
        return true;
    if (m_LoadCursor < 0 || m_LoadCursor >= static_cast<int32_t>(m_Children.size()))
    {
        m_LoadCursor = 0;
        return false;
    }
    // A child that needs more calls holds the cursor in place, so the next child waits for it.
    if (m_Children[m_LoadCursor]->LoadAssets())
        ++m_LoadCursor;
    return m_LoadCursor == static_cast<int32_t>(m_Children.size());
}

void CGroupObject::UnloadAssets()
{
    for (const std::unique_ptr<CSceneObject>& child : m_Children)
        child->UnloadAssets();
}

void CGroupObject::Draw(vx::graphics::CRenderer& renderer)
{
    // Drawn from back to front, so the first child ends up on top, matching HitTest, which asks it
    // first.
    for (auto child = m_Children.rbegin(); child != m_Children.rend(); ++child)
        if (!(*child)->HasAnyFlag(NotDrawn))
            (*child)->Render(renderer);
}

} // namespace qe
