/*
 * Moves a strip of symbols through a clipped rectangle and stops it with one symbol exactly at the
 * top. Spin() sets the speeds and the start time; OnUpdate() then moves the strip, slows it and
 * lets Wrap() carry symbols that have left the top to the back. The deque's order is the order on
 * screen, so its front is the result. Stopping depends on Wrap() snapping the front to the top at
 * floor speed, which the next step recognises.
 */
#include "map/Roulette/RouletteRollWidgetBase.h"

#include "vx/core/TimeSystem.h"
#include "vx/graphics/RenderContext.h"
#include "vx/graphics/Renderer.h"
#include "vx/misc/Assert.h"

#include <algorithm>
#include <cmath>

namespace game
{

// Besides the symbols, the stop callback is left out, so a clone reports to nobody until
// SetStopCallback() is called on it.
CRouletteRollWidgetBase::CRouletteRollWidgetBase(const CRouletteRollWidgetBase& other)
    : CWidget(other), m_Direction(other.m_Direction), m_Speed(other.m_Speed), m_FloorSpeed(other.m_FloorSpeed),
      m_SlowDown(other.m_SlowDown), m_Rows(other.m_Rows), m_PerRow(other.m_PerRow),
      m_MinimumToMove(other.m_MinimumToMove), m_LastStepTime(other.m_LastStepTime)
{
}

void CRouletteRollWidgetBase::Render(vx::graphics::CRenderer& renderer)
{
    vx::graphics::CRenderContext& context = renderer.GetContext();
    const vx::core::CVector2& size = GetSize();
    context.PushState();
    context.IntersectClip({0.0f, 0.0f}, {size.X, 0.0f}, {size.X, size.Y}, {0.0f, size.Y});
    CWidget::Render(renderer);
    context.PopState();
}

void CRouletteRollWidgetBase::OnUpdate()
{
    if (m_Symbols.empty() || m_Speed <= 0.0f)
        return;
    const int32_t now = vx::core::CTimeSystem::Instance().GetCurrentTime();
    if (now <= m_LastStepTime)
        return;
    const float dt = static_cast<float>(now - m_LastStepTime) * 0.001f;
    // The time of a skipped call is not lost, because m_LastStepTime stays put: with calls every
    // 15 ms the first does nothing and the second steps with 0.03 s.
    if (now - m_LastStepTime <= StepMs)
        return;
    m_LastStepTime = now;
    const bool atFloor = AtFloor();
    // Tested before moving, so the symbol snapped to the top by the previous step is still exactly
    // there. Moving first would push it off and the reel would crawl on to the next symbol.
    if (atFloor && std::fabs(m_Speed) > Epsilon && std::fabs(m_Symbols.front()->GetPosition().Y) <= Epsilon)
    {
        // The speed is cleared before the callback, which may therefore start a new spin without
        // having its speed overwritten.
        m_Speed = 0.0f;
        if (m_OnStop)
            m_OnStop();
        return;
    }
    // The step uses the speed from before the slow-down. At speed 1000, slow-down 500 and 0.03 s
    // the strip moves 30 units up and the speed falls to 985. The clamp below lands on the floor
    // speed exactly, which AtFloor() relies on.
    const float offset = m_Direction * dt * m_Speed;
    if (!atFloor)
        m_Speed = std::max(m_Speed - static_cast<float>(m_SlowDown) * dt, m_FloorSpeed);
    MoveStrip(offset, false);
    Wrap();
}

void CRouletteRollWidgetBase::AddItem(const vx::misc::CPtr<CRouletteRollItemWidget>& symbol)
{
    if (!symbol)
        return;
    symbol->SetPosition(m_Symbols.empty() ? vx::core::CVector2{0.0f, 0.0f} : NextPlace());
    m_Symbols.push_back(symbol);
    AddChild(symbol);
}

void CRouletteRollWidgetBase::Spin(float speed, float floorSpeed, uint32_t slowDown)
{
    m_Speed = speed;
    m_FloorSpeed = floorSpeed;
    m_SlowDown = slowDown;
    m_LastStepTime = vx::core::CTimeSystem::Instance().GetCurrentTime();
}

CRouletteRollItemWidget* CRouletteRollWidgetBase::GetResult() const
{
    return m_Symbols.empty() ? nullptr : m_Symbols.front().Get();
}

bool CRouletteRollWidgetBase::CanWrap() const
{
    if (m_Symbols.size() < 2)
        return true; // a lone symbol stays on the top
    // The last symbol is left out because it must still cover the bottom edge when the front one
    // is gone.
    float above = 0.0f; // the height of every symbol but the last
    for (size_t n = 0; n + 1 < m_Symbols.size(); ++n)
        above += m_Symbols[n]->GetSize().Y;
    return above > GetSize().Y;
}

bool CRouletteRollWidgetBase::AtFloor() const
{
    return std::fabs(m_Speed - m_FloorSpeed) <= Epsilon;
}

vx::core::CVector2 CRouletteRollWidgetBase::NextPlace() const
{
    const CRouletteRollItemWidget& last = *m_Symbols.back();
    const vx::core::CVector2& at = last.GetPosition();
    const vx::core::CVector2& size = last.GetSize();
    const int32_t perRow = std::max(m_PerRow, 1);
    const auto count = static_cast<int64_t>(m_Symbols.size());
    vx::core::CVector2 place = at; // a full grid stacks further symbols on the last one
    // With one symbol per row, 10 rows and 3 symbols, 3 / 1 is below 10 and 3 % 1 is 0, so the new
    // one goes under the last. With 3 per row it would also start a new row, while 4 symbols would
    // put it to the right.
    if (count / perRow < m_Rows)
        place = count % perRow == 0 ? vx::core::CVector2{0.0f, at.Y + size.Y}
                                    : vx::core::CVector2{at.X + size.X, at.Y};
    VX_ASSERT_MSG(place.Y > 0.0f, u"offset.Y > 0.f");
    return place;
}

void CRouletteRollWidgetBase::MoveStrip(float dy, bool snap)
{
    if (m_Symbols.empty() || m_Symbols.size() < m_MinimumToMove)
        return;
    const float frontY = m_Symbols.front()->GetPosition().Y;
    // A front at -4 with dy 0 turns dy into 4, which brings the whole strip down together and
    // keeps its spacing.
    if (snap && frontY + dy < 0.0f)
        dy = -frontY;
    const CRouletteRollItemWidget& back = *m_Symbols.back();
    const float lowest = GetSize().Y - back.GetSize().Y; // the back's y with its bottom on the reel's bottom
    // Applied after the snap, so keeping the bottom edge covered takes precedence over placing the
    // front at the top.
    if (lowest > back.GetPosition().Y + dy)
        dy = lowest - back.GetPosition().Y;
    for (const vx::misc::CPtr<CRouletteRollItemWidget>& symbol : m_Symbols)
    {
        const vx::core::CVector2& at = symbol->GetPosition();
        symbol->SetPosition(at.X, at.Y + dy);
    }
}

void CRouletteRollWidgetBase::Wrap()
{
    bool wrapped = false;
    // Limited to one round of the strip, so a long step can move several symbols to the back but
    // cannot loop forever.
    for (size_t turn = 0, count = m_Symbols.size(); turn < count; ++turn)
    {
        const vx::misc::CPtr<CRouletteRollItemWidget> front = m_Symbols.front();
        if (front->GetPosition().Y + front->GetSize().Y >= 0.0f)
            break;
        // The front is taken out before NextPlace() is asked, since a full grid would otherwise
        // put it on top of the last symbol.
        m_Symbols.pop_front();
        front->SetPosition(m_Symbols.empty() ? vx::core::CVector2{0.0f, 0.0f} : NextPlace());
        m_Symbols.push_back(front);
        wrapped = true;
    }
    // Even with no distance to move, this call applies the snap and the bottom limit to the new
    // order.
    MoveStrip(0.0f, wrapped && AtFloor());
}

} // namespace game
