#pragma once

#include "Game/GameObject.h"
#include "Game/objects/DepotItem.h"

#include "qe/actions/Action.h"

#include <cstdint>

namespace qe
{
class CImageObject;
}

namespace game
{

class CDepot;
class CParachute;
class CProductState;
class CTypeSettings;

// A product of the farm ("product"): a clone of the scene's prototype showing the child picture of its
// name. It comes to rest (laid, thrown or floating down on a parachute), lies for its life time, blinks for
// its warning time and vanishes. A click takes it to the depot when the depot has room; a predator that
// reaches it throws it off the farm.
class CProduct : public CGameObject
{
public:
    // Parses the resource "products" once at start-up; the class and the game types read it.
    static void LoadSettings();
    static CTypeSettings& Settings();

    explicit CProduct(qe::CScene& scene);
    // A fresh product: no picture, action or parachute of the original's.
    CProduct(const CProduct& other);

    // A clone of the scene's "product" as the product of the name at the point, queued for adding to the
    // scene; null (after the assertion "tag" or "m_Image") when the settings have no such product or the
    // prototype no picture of it. The caller brings it to rest.
    static CProduct* Create(qe::CScene& scene, const vx::IdString& name, const vx::core::CVector2& point);
    // The product of the record, back in the scene, blinking or falling on as saved; null when the record
    // is damaged (a position that is no number) or its blink ended while the level was away.
    static CProduct* RestoreState(qe::CScene& scene, const CProductState& state);

    std::unique_ptr<qe::CSceneObject> Clone() const override;
    // False for food and for a product flying to the depot or being thrown; else the click is handled,
    // whether the depot takes the product or not.
    bool OnClick(const vx::core::CVector2& point) override;
    bool OnMouseMove(const vx::core::CVector2& point) override;
    void SetHovered(bool hovered) override;
    // Leaves the level's lists (the falling ones too) and the scene, with its parachute.
    void RemoveFromScene() override;

    // The product has come to rest and can be taken: it joins the level's products on the ground.
    virtual void AddToLevel();
    // The z of the product and of its picture.
    virtual void SetZ(float z);
    virtual void OnThrowFinished();
    virtual void OnParachuteLanded();

    // Configures the clone from the settings element of the name; false when there is none or no picture.
    bool Setup(const vx::IdString& name, const vx::core::CVector2& point);
    // Floats down on a new parachute from (x, y) to the landing point after the delay (ms); nothing when a
    // parachute is attached already, set down at once when the scene has none. A running life timer is
    // lengthened by the delay and the descent.
    void DropWithParachute(uint32_t delay, float x, float y, float landingX, float landingY);
    // Into the depot: false, changing nothing, when it has no room (the depot signals that).
    bool Take();
    // A predator throws it off the farm.
    void ThrowAway();
    // Whether the scene's depot, or the depot given, has room for it.
    bool FitsDepot() const;
    bool FitsDepot(const CDepot& depot) const;
    // Starts or resumes the blink elapsed ms into it; past its end the product goes at once.
    void StartWarning(int32_t elapsed);

    void SaveState(CProductState& state) const;
    using CGroupObject::SaveState;

    bool IsFalling() const { return m_DropAction.Get() != nullptr; }
    CParachute* GetParachute() const { return m_Parachute; }
    qe::CImageObject* GetImage() const { return m_Image; }

    vx::IdString m_Name;
    CDepotItem m_DepotItem{1};
    bool m_Warning = false;    // blinking before it expires
    int32_t m_LifeTime = 3000; // ms on the ground before the blink; below 1 never expires
    int32_t m_WarningTime = 5000;
    int32_t m_BlinkTime = 250;
    float m_Speed = 1.0f; // to the depot, scene units per ms
    int m_GoalType = -1;
    bool m_IsFood = false;
    bool m_Taken = false;   // on its way to the depot
    bool m_Thrown = false;  // on its way off the farm
    bool m_Claimed = false; // a cat is on its way to it

private:
    void ReadSettings(const vx::core::CSettingsGroup& element);
    void StartLife();
    // The end of the action running as m_Action: level time, or -1 without one.
    int64_t ActionEnd() const;
    void DropAction();
    void DropParachute();
    static int32_t Now();
    static void OnLifeExpired(CActionClient* client);
    static void OnWarningOver(CActionClient* client);
    static void OnArrivedAtDepot(CActionClient* client);
    static void OnThrowEnded(CActionClient* client);
    static void OnDropEnded(CActionClient* client);

    qe::CImageObject* m_Image = nullptr;
    qe::actions::ActionPtr m_Action;     // the life timer, the blink, the flight to the depot or the throw
    qe::actions::ActionPtr m_DropAction; // the descent, while falling
    qe::actions::ActionPtr m_FallAction; // the product's own move within the descent
    CParachute* m_Parachute = nullptr;
    int32_t m_WarningStart = 0; // level time the blink began
    bool m_Removed = false;
    vx::core::CVector2 m_LandingPoint;
};

} // namespace game
