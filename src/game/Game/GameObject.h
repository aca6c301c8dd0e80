#pragma once

#include "actions/ActionClient.h"

#include "qe/objects/GroupObject.h"
#include "vx/core/Vector2.h"
#include "vx/misc/String.h"

#include <cstdint>
#include <memory>

namespace qe
{
class CPlacedObject;
}

namespace game
{

// Something that follows the mouse over the level scene.
class CMouseTracker
{
public:
    virtual ~CMouseTracker() = default;

    // The scene point under the mouse; true when the move was consumed.
    virtual bool OnMouseMove(const vx::core::CVector2& point);

protected:
    bool m_Hovered = false;
};

// A farm object of the level scene: drawn in front of what stands higher up (its z follows its feet line),
// dropped into the level from above and landing with a sound and a puff of dust, and highlighted under the
// mouse. Every object gets a creation number, unique for the process, that orders the level's lists.
class CGameObject : public qe::CGroupObject, public CActionClient, public CMouseTracker
{
public:
    explicit CGameObject(qe::CScene& scene);
    // Clones the children; the clone is a new object with its own creation number, standing (never
    // fallen), with z from its feet and the default landing sound.
    CGameObject(const CGameObject& other);
    // The test build asserts that no list of the running level still refers to the object.
    ~CGameObject() override;

    // The group's step, then z from the feet after a move while standing.
    void Update() override;
    void SetPosition(float x, float y) override;

    virtual void SetPositionDirect(float x, float y);
    // The drop begins: drawn in front of everything standing (z = the scene's height) until it lands.
    virtual void StartFall();
    // Standing again, with z from the feet; plays the landing sound and the scene's "landing_effect".
    virtual void OnLanded();
    // Queues the object's removal; the scene deletes it at its next update.
    virtual void RemoveFromScene();
    virtual bool IsLanded() const { return m_FallState == FallLanded; }
    // Classes that highlight under the mouse keep the state (see ApplyHoverTint).
    virtual void SetHovered(bool hovered);

    // The line of the object's feet: its position's y plus half its height.
    float GetFeetZ() const;
    // Larger for objects made later; never reused.
    uint64_t GetCreationNumber() const { return m_CreationNumber; }

    static constexpr int FallPlaced = 0;  // standing since the scene was made
    static constexpr int FallFalling = 1; // on its way down
    static constexpr int FallLanded = 2;

    vx::IdString m_LandingSound;
    int m_FallState = FallPlaced;
    bool m_Moved = false;
    bool m_ZFromFeet = true;
    float m_FallingSpeed = 1.5f; // scene units per ms

protected:
    // The plain drop of the farm's objects: the fall starts, the object moves from just above the scene
    // (y = -height) down to where it stands at its falling speed, and lands there.
    void FallIntoPlace();
    // The hover contract: moving the mouse hovers the object while the point hits it, and never consumes
    // the move.
    bool HoverUnder(const vx::core::CVector2& point);
    // Stores a changed hover state and tints the image: light grey when hovered, white otherwise.
    void ApplyHoverTint(bool hovered, qe::CPlacedObject* image);
    // The first child when it is a picture; null otherwise.
    qe::CPlacedObject* FirstImage() const;

private:
    static void OnFallFinished(CActionClient* client);
    void PlayLandingEffect();

    uint64_t m_CreationNumber;
};

} // namespace game
