#pragma once

#include "Common/UI/Widget.h"
#include "map/Roulette/RouletteRollItemWidget.h"

#include <cstdint>
#include <deque>
#include <functional>

namespace game
{

// A reel of the roulette window (widget kind "roll_widget"): a clipped window onto a strip of symbols that
// moves up while it spins, the symbols leaving the top going to the bottom. Its speed falls by the slow-down
// per second to the floor speed, at which it crawls until a symbol has left the top; the next one then snaps
// to the top and on the following step the reel stops and reports. It runs on the time system's clock.
class CRouletteRollWidgetBase : public CWidget
{
public:
    using StopCallback = std::function<void()>;

    static constexpr float Epsilon = 1.1920929e-7f;
    static constexpr int32_t StepMs = 20; // the reel steps only once more time than this has gone by

    CRouletteRollWidgetBase() = default;
    // The settings; the copy's strip starts empty, as it has no children.
    CRouletteRollWidgetBase(const CRouletteRollWidgetBase& other);
    CWidget* Clone() const override { return new CRouletteRollWidgetBase(*this); }

    // Draws the symbols clipped to the reel's rectangle.
    void Render(vx::graphics::CRenderer& renderer) override;
    // One step of the spin, at most every StepMs.
    void OnUpdate() override;

    // The symbol joins the strip's back, placed by the grid of rows and symbols per row, and the children.
    void AddItem(const vx::misc::CPtr<CRouletteRollItemWidget>& symbol);
    void SetStopCallback(StopCallback callback) { m_OnStop = std::move(callback); }
    // Sets the reel going at that speed (layout units per second) from now.
    void Spin(float speed, float floorSpeed, uint32_t slowDown);
    // Whether the strip is long enough for its front symbol to leave the top while the last one still
    // covers the bottom: a shorter strip of two or more symbols could never wrap, and so never stop.
    bool CanWrap() const;
    // The symbol at the top; null with an empty strip.
    CRouletteRollItemWidget* GetResult() const;
    const std::deque<vx::misc::CPtr<CRouletteRollItemWidget>>& GetSymbols() const { return m_Symbols; }

    float m_Direction = -1.0f; // -1 moves the symbols up
    float m_Speed = 0.0f;      // 0: stopped
    float m_FloorSpeed = 0.0f;
    uint32_t m_SlowDown = 0; // speed lost per second
    int32_t m_Rows = 1;
    int32_t m_PerRow = 1;
    size_t m_MinimumToMove = 1; // the strip moves only with at least this many symbols
    int32_t m_LastStepTime = 0; // ms of the time system's clock

private:
    bool AtFloor() const;
    // Where a symbol appended behind the current ones goes.
    vx::core::CVector2 NextPlace() const;
    // Moves every symbol by dy; with snap the front lands on the top rather than above it. The last symbol's
    // bottom never rises above the reel's bottom edge.
    void MoveStrip(float dy, bool snap);
    // The symbols that have left the top go to the back; at the floor speed the new front snaps to the top.
    void Wrap();

    std::deque<vx::misc::CPtr<CRouletteRollItemWidget>> m_Symbols; // front: the symbol at the top
    StopCallback m_OnStop;
};

} // namespace game
