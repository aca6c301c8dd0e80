#pragma once

#include "Game/GameObject.h"

#include "qe/actions/MoveAction.h"

#include <array>

namespace vx::core
{
class CSettingsGroup;
}

namespace qe
{
class CClipObject;
class CImageObject;
} // namespace qe

namespace game
{

class CTypeSettings;
class CPetsLevelState;

// A creature of the farm: an animal or a predator. Its group holds one picture per facing direction, a
// "shadow" and a "pic" for the drop, and whatever pictures its class names. It drops from the sky onto the
// meadow, walks from point to point facing the way it goes, can be thrown out of the farm by a predator, and
// leaves the scene.
class CPet : public CGameObject
{
public:
    static constexpr int DirectionUp = 0;
    static constexpr int DirectionDown = 1;
    static constexpr int DirectionLeft = 2;
    static constexpr int DirectionRight = 3;
    static constexpr int DirectionUpLeft = 4;
    static constexpr int DirectionUpRight = 5;
    static constexpr int DirectionDownLeft = 6;
    static constexpr int DirectionDownRight = 7;

    // Parses the resource "pets" once at start-up; the class and the game types read it.
    static void LoadSettings();
    static CTypeSettings& Settings();
    // The element of the kind in the group "pets"; null when there is none.
    static const vx::core::CSettingsGroup* FindConfig(const vx::IdString& kind);

    explicit CPet(qe::CScene& scene);
    // A copy keeps only the current speed and the facing; the rest comes from LoadConfig.
    CPet(const CPet& other);

    std::unique_ptr<qe::CSceneObject> Clone() const override;
    // The group's step, z from the feet after a move, and the immortality clip following the animal.
    void Update() override;
    // The size of the picture shown, or the group's before the first drop.
    vx::core::CVector2 GetSize() const override;
    // The drop: the shadow grows on the landing point, then "pic" falls onto it.
    void StartFall() override;
    // Landed: "pic" and "shadow" are hidden and the animal stands where "pic" came down.
    void OnLanded() override;
    // The immortality clip goes with the animal.
    void RemoveFromScene() override;

    // The drop of a bought animal: it falls in at once, without the growing shadow.
    virtual void DropInstantly();
    // A predator threw it out of the farm: it leaves the level's lists and flies off the farm spinning.
    virtual void OnAttacked();
    // The animal's own part of its record.
    virtual void SaveState(CPetsLevelState& state) const;
    virtual void RestoreState(const CPetsLevelState& state);
    // The attributes of the kind's element; an absent attribute keeps its value.
    virtual void LoadConfig(const vx::core::CSettingsGroup& element);
    // A walk or the fall ended.
    virtual void OnMoveFinished();
    // A random point of the meadow, in whole units.
    virtual std::array<int, 2> GetLandingPoint();
    // true walks on, false stops.
    virtual void SetWalking(bool walking);
    virtual bool IsActive() const;
    // Leaves the scene.
    virtual void Leave();
    // A predator may throw it out.
    virtual bool CanBeAttacked() const;
    using CGroupObject::LoadState;
    using CGroupObject::SaveState;

    // Walks to the scene point at the current speed, facing it; an animal thrown out only stops.
    void MoveTo(const vx::core::CVector2& point);
    // Cancels the running walk.
    void StopMoving();
    // Cancels the running walk and stops the shown picture's animation.
    void StandStill();
    // Walks to a random point of the meadow where the animal's picture still touches it.
    void Walk();
    // The facing towards the point; the facing kept at zero distance.
    int GetDirectionTo(const vx::core::CVector2& point) const;
    // The child picture of the direction (0..7).
    qe::CImageObject* GetDirectionImage(int direction) const;
    // Hides the picture shown and shows this one.
    void SetCurrentImage(qe::CImageObject* image);
    void SetCurrentImageByName(const vx::IdString& name);
    qe::CImageObject* GetCurrentImage() const { return m_CurrentImage; }
    void RemoveImmortalityClip();
    // Changes the current speed, also of a walk under way.
    void SetCurrentSpeed(float speed);

    int m_PetType = -1; // the game types' pet id: 0 chicken, 1 pig, 2 parrot, 3 monkey, 4 cat, 5 dog
    bool m_Attacked = false;
    float m_Speed = 0.0f; // scene units per ms
    float m_CurrentSpeed = 0.0f;
    int m_Direction = DirectionDown;
    vx::core::CVector2 m_WalkTarget;
    vx::core::CVector2 m_WalkStart;
    float m_AnimationSpeed = 1.0f;
    bool m_DropWithoutShadow = false;
    int m_ShadowGrowTime = 2000; // ms
    bool m_CanBeAttacked = false;
    vx::IdString m_FlyoutSound;

protected:
    // Plays a sound with the audio manager's defaults; its live id, or -1.
    static int PlaySound(const vx::IdString& sound);

    qe::CImageObject* m_CurrentImage = nullptr;
    qe::CClipObject* m_ImmortalityClip = nullptr;
    vx::misc::CPtr<qe::actions::CMoveAction> m_MoveAction;

private:
    static void OnShadowGrown(CActionClient* client);
    static void OnWalkDone(CActionClient* client);
    static void OnPicLanded(CActionClient* client);
    static void OnThrowDone(CActionClient* client);
    void Fall();
    void StartThrowOut();
    void FollowImmortalityClip();
};

} // namespace game
