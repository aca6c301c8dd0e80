#pragma once

#include "Common/UI/TextLabel.h"

#include "qe/objects/GroupObject.h"

#include <memory>

namespace vx::core
{
class CSettingsGroup;
}

namespace qe
{
class CImageObject;
}

namespace game
{

// A button inside a scene: the image "image", an optional click image "button", the area "label_pos" that
// places its text label, and the label. Init must run on the clone that lives in the scene.
class CSceneButton : public qe::CGroupObject
{
public:
    using qe::CGroupObject::CGroupObject;
    // The group's copy with no parts found and a default label.
    CSceneButton(const CSceneButton& other);

    // Finds the parts, stops the image's animation, loads the "label" group and boxes the label in
    // "label_pos"; the button ends enabled.
    virtual void Init(const vx::core::CSettingsGroup& settings);

    std::unique_ptr<qe::CSceneObject> Clone() const override;
    // Moves every child but the areas by the image's move.
    void SetPosition(float x, float y) override;
    vx::core::CVector2 GetPosition() const override;
    vx::core::CVector2 GetSize() const override;
    // Not while disabled; with a click image only on it.
    bool OnClick(const vx::core::CVector2& point) override;

    bool m_Disabled = false;
    CTextLabel m_Label;

protected:
    // The group's children, then the label at the image's top-left.
    void Draw(vx::graphics::CRenderer& renderer) override;

private:
    qe::CImageObject* m_Image = nullptr;       // the group's children
    qe::CImageObject* m_ButtonImage = nullptr; // may stay null
};

} // namespace game
