#pragma once

#include "qe/objects/GroupObject.h"

#include <cstdint>
#include <memory>

namespace qe
{
class CScene;
}

namespace game
{

// A scene group of class "progress_bar" made of "background" and "bar": the bar is revealed from its own
// left edge in proportion to m_Value / m_MaxValue, also when it is turned. Only a clone finds its parts.
class CProgressBar : public qe::CGroupObject
{
public:
    using qe::CGroupObject::CGroupObject;
    // The group's copy, which finds "background" and "bar"; value and maximum 0.
    CProgressBar(const CProgressBar& other);

    std::unique_ptr<qe::CSceneObject> Clone() const override;
    // Every child keeps its offset to the background.
    void SetPosition(float x, float y) override;
    // The background's.
    vx::core::CVector2 GetPosition() const override;

    uint32_t m_Value = 0;
    uint32_t m_MaxValue = 0; // 0 reveals nothing

protected:
    void Draw(vx::graphics::CRenderer& renderer) override;

private:
    qe::CSceneObject* m_Background = nullptr; // the group's children
    qe::CSceneObject* m_Bar = nullptr;
};

// A clone of the scene's object of that name as a progress bar, added to the scene as its new topmost object;
// null, after the scene's assertion, when there is none of that kind.
CProgressBar* AddProgressBar(qe::CScene& scene, const vx::IdString& name);

// Registers the scene-object class "progress_bar".
void RegisterProgressBarObject();

} // namespace game
