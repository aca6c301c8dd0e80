#pragma once

#include "qe/objects/GroupObject.h"
#include "vx/anim/Clip.h"
#include "vx/misc/String.h"

#include <cstdint>

namespace qe
{
class CImageObject;
}

namespace game
{

class CEnemy;

// The cage the player builds around a predator bar by bar ("cage"). Every bar slows the predator; bars fall
// off one by one while nobody clicks; with all bars in place the predator is caged. A complete cage holds
// for a while, then breaks: its destroy clip plays and the predator runs away. The player's "cage" shop
// level picks the kind of cage, each with its own numbers in "config" and its own pictures per predator.
class CCage : public qe::CGroupObject
{
public:
    static constexpr int CageIdle = 0;
    static constexpr int CageToDepot = 1;
    static constexpr int CageBuilding = 2;
    static constexpr int CageHolding = 3;
    static constexpr int CageBreaking = 4;
    static constexpr int CageBroken = 5;

    explicit CCage(qe::CScene& scene);
    // A copy holds no predator and plays no sound; its clip is the prototype's copy.
    CCage(const CCage& other);

    // A clone of the scene's "cage" of the shop's kind, configured for the predator, queued for adding to
    // the scene and attached to it; null when the scene has none.
    static CCage* Create(qe::CScene& scene, CEnemy& enemy);
    // The kind of cage of a shop level: levels below 0 take the first kind, above 3 the last.
    static vx::IdString KindOfLevel(int level);

    std::unique_ptr<qe::CSceneObject> Clone() const override;
    // Bars fall off, a complete cage starts breaking and a breaking one breaks, each on its own clock.
    void Update() override;
    // Building, holding or breaking: the click counts as a click on the predator.
    bool OnClick(const vx::core::CVector2& point) override;

    // The kind's numbers and the predator's pictures and destroy clip.
    void LoadConfig(const vx::IdString& kind, const CEnemy& enemy);
    // The cage holds the predator: its bars picture shows, paused at the start.
    void Attach(CEnemy& enemy);
    // Adds bars (a click, may be ignored when too quick) or takes them off (n < 0); the predator slows with
    // every bar and stands still from the bars-to-stop on.
    void AddBars(int n);
    // Every bar in place: the predator is caged and the break picture shows.
    void Complete();
    void StartBreaking();
    // The predator is flown to the depot: the cage breaks no more.
    void StopBreaking();
    // The cage breaks: its destroy clip plays and the predator runs away.
    void BreakFree();
    // The predator leaves: the cage goes with it.
    void Remove();

    // The predator's speed factor for a bar count: 1 with no bars, falling to 0 at the bars-to-stop.
    float SpeedFactor(int bars) const;
    bool IsComplete() const { return m_Bars >= m_MaxBars; }

    int m_MaxBars = 5;
    int m_Bars = 0;
    int m_RemoveBarTime = 1000;  // ms
    uint32_t m_AddBarTime = 300; // ms
    uint32_t m_BarsToStop = 0;
    uint32_t m_HoldTime = 0;        // ms
    uint32_t m_DestroyCageTime = 0; // ms
    vx::IdString m_TextureId;
    vx::IdString m_BreakTextureId;
    vx::IdString m_DestroyClipId;
    int m_State = CageIdle;
    int m_LastClickTime = 0;
    int m_LastRemovalTime = 0;
    int m_BreakStartTime = 0;
    int m_CompleteTime = 0;
    int m_BreakSoundId = 0;

protected:
    // The visible children from the last to the first, then the destroy clip once broken.
    void Draw(vx::graphics::CRenderer& renderer) override;

private:
    // Shown or hidden, clickable or not.
    static void Show(qe::CImageObject& image, bool shown);
    void StopBreakSound();

    vx::anim::CClip m_DestroyClip;
    qe::CImageObject* m_Image = nullptr;
    CEnemy* m_Enemy = nullptr;
};

} // namespace game
