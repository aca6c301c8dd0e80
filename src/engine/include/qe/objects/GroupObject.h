#pragma once

#include "qe/objects/SceneObject.h"

#include <memory>
#include <vector>

namespace qe
{

class CAreaObject;
class CClipObject;
class CImageObject;

// A scene object made of child objects, which it owns; index 0 is the child nearest the front. Its
// position, size and angle are its first child's; setting them sets every child's. The base of every game
// object.
class CGroupObject : public CSceneObject
{
public:
    explicit CGroupObject(CScene& scene);
    // Clones every child in order.
    CGroupObject(const CGroupObject& other);

    // The base step, then one child per child record, built by the scene (nested groups included).
    void LoadFromDump(const CObjectRecord& record) override;

    // The first direct child with the id; null when none.
    CSceneObject* FindChild(const vx::IdString& id) const;
    // The first object with the id in the group's subtree, depth first in child order (a child before its
    // own children, those before the next child); null when none.
    CSceneObject* FindDescendant(const vx::IdString& id) const;
    // The direct child of the id and kind; otherwise the lookup is reported and the level's placeholder of
    // the kind answers.
    CImageObject* GetImageObject(const vx::IdString& id) const;
    CClipObject* GetClipObject(const vx::IdString& id) const;
    CAreaObject* GetAreaObject(const vx::IdString& id) const;
    // The group takes the child, behind the others.
    void AddChild(std::unique_ptr<CSceneObject> child);
    const std::vector<std::unique_ptr<CSceneObject>>& GetChildren() const { return m_Children; }

    vx::res::Result CollectDependencies(std::vector<vx::IdString>& out, const vx::IdString& filter) override;
    // Every child, hidden ones included.
    void Update() override;
    // Any child that is neither disabled, hidden nor inactive.
    bool HitTest(const vx::core::CVector2& point) override;
    ObjectType GetType() const override { return ObjectType::Group; }
    std::unique_ptr<CSceneObject> Clone() const override;
    void SetPosition(float x, float y) override;
    vx::core::CVector2 GetPosition() const override;
    vx::core::CVector2 GetSize() const override;
    void SetSize(float width, float height) override;
    float GetAngle() const override;
    void SetAngle(float radians) override;
    // The base, then each child into the child state of its guid (added when missing).
    void SaveState(CSceneObjectState& state) const override;
    // The base, then each child from the child state of its guid; false at once when a child's load fails.
    bool LoadState(const CSceneObjectState& state) override;
    // One child per call; a completed pass starts again from the first child.
    bool LoadAssets() override;
    void UnloadAssets() override;

protected:
    // The children back to front, skipping hidden and inactive ones.
    void Draw(vx::graphics::CRenderer& renderer) override;

private:
    std::vector<std::unique_ptr<CSceneObject>> m_Children;
    int32_t m_LoadCursor = -1;
};

} // namespace qe
