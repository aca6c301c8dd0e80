#pragma once

#include "map/MapObject.h"

#include "qe/actions/Action.h"
#include "vx/core/Vector2.h"

#include <cstdint>
#include <functional>

namespace game
{

// The marker of a level on the world map ("map_mission_class"): it shows its level's state in the current
// profile (closed, open, or completed with a gold, silver or bronze medal), grows under the pointer, pulses
// when clicked and then tells its click callback. Its position and size are those of its child "close";
// the children ("close", "open" the hit area, "current", "new", "gold_mission", "silver_mission",
// "bronze_mission") are found anywhere in its subtree.
class CMapMissionObject : public CMapObject
{
public:
    enum EState : int32_t
    {
        StateClosed = 0,
        StateOpen = 1,
        StateCompleted = 2,
    };
    // Called when the click pulse ends; its answer is not used.
    using ClickCallback = std::function<bool(CMapMissionObject& marker)>;

    static constexpr float HoverGrowth = 1.15f;
    static constexpr float HoverShrink = 0.86956525f; // 1 / 1.15
    static constexpr uint32_t NewDelay = 500;         // ms before and after the "new" clip

    explicit CMapMissionObject(qe::CScene& scene);
    // The children cloned and found again; state, level and the "new" flag start afresh.
    CMapMissionObject(const CMapMissionObject& other);

    void LoadFromDump(const qe::CObjectRecord& record) override;
    // False when any flag is set or the marker is closed; else the hit test of "open".
    bool HitTest(const vx::core::CVector2& point) override;
    std::unique_ptr<qe::CSceneObject> Clone() const override;
    // Every child moves by the difference from the position of "close".
    void SetPosition(float x, float y) override;
    vx::core::CVector2 GetPosition() const override;
    vx::core::CVector2 GetSize() const override;
    // Every child is scaled by the change of the size of "close", each about its own centre.
    void SetSize(float width, float height) override;
    // Plays "house_click" and starts the pulse on the shown child, unless one runs; always taken.
    bool OnClick(const vx::core::CVector2& point) override;
    // Once every child is loaded, "new" takes the offset from "close" that it had from "current".
    bool LoadAssets() override;
    // Hover in grows the marker by 1.15, hover out shrinks it back and restores the size of "new"; an open
    // marker shows "current" either way. True when the point is on the marker.
    bool OnMouseMove(const vx::core::CVector2& point) override;

    // The state from the current profile's record of the level, and the children to show.
    void Refresh();
    // The pulse has ended: the click callback runs.
    virtual void OnClickFinished();

    void SetClickCallback(ClickCallback callback) { m_ClickCallback = std::move(callback); }
    void SetLevel(int32_t level) { m_Level = level; }
    int32_t GetLevel() const { return m_Level; }
    int32_t GetState() const { return m_State; }
    void SetShowNumber(bool show) { m_ShowNumber = show; }
    bool IsNewStarted() const { return m_NewStarted; }
    bool IsPulsing() const { return bool(m_ClickAction); }
    // The child of that name in the subtree; null when there is none.
    qe::CSceneObject* Child(const vx::IdString& name) const { return FindDescendant(name); }
    // The size of "new" when the marker was placed on the map.
    void RememberNewSize();

protected:
    // The children last to first, then the level number when shown.
    void Draw(vx::graphics::CRenderer& renderer) override;

private:
    // The medal child for the record's prize: 2 gold, 1 silver, anything else bronze.
    qe::CSceneObject* MedalChild(int32_t prize) const;
    // The 500 ms steps of a newly opened level: "new" plays, then "current" takes over.
    void PlayNew();
    void ShowCurrent();

    ClickCallback m_ClickCallback;
    int32_t m_State = StateClosed;
    int32_t m_Level = 0;
    int32_t m_Prize = 0;
    bool m_ShowNumber = false;
    bool m_NewStarted = false;
    bool m_NewPlaced = false;
    qe::CSceneObject* m_Close = nullptr; // a child
    qe::actions::ActionPtr m_ClickAction;
    vx::core::CVector2 m_NewSize;
};

} // namespace game
