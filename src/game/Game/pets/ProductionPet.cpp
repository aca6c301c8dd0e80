/*
 * Gives an animal its working life on the farm: hunger figures, a production schedule, a voice and
 * a fullness bar. LoadConfig fills the figures first, then landing leads through OnLanded to
 * Activate, which restarts the schedule from the level clock and sets the animal walking. The
 * active flag set there decides whether the bar is drawn, until Deactivate clears it. Fullness and
 * the goal flag are the state that goes into a save and comes back from it.
 */
#include "Game/pets/ProductionPet.h"

#include "Core/RunningLevel.h"
#include "Game/LevelView.h"
#include "Game/states/PetsLevelState.h"

#include "qe/objects/ImageObject.h"
#include "vx/core/SettingsGroup.h"
#include "vx/core/TimeGroup.h"
#include "vx/graphics/Renderer.h"
#include "vx/misc/Assert.h"
#include "vx/misc/Log.h"
#include "vx/misc/Random.h"
#include "vx/sound/BaseAudioManager.h"

#include <algorithm>
#include <cmath>

namespace game
{

CProductionPet::CProductionPet(qe::CScene& scene) : CPet(scene) {}

// Only the base is copied. The fields of this class start from their defaults, so a copy needs its
// own LoadConfig, and it never holds the sound id of the other animal.
CProductionPet::CProductionPet(const CProductionPet& other) : CPet(other) {}

int CProductionPet::LevelNow()
{
    const IRunningLevel* const level = IRunningLevel::Instance();
    const vx::core::CTimeGroup* const clock = level ? level->GetLevelClock() : nullptr;
    return clock ? clock->GetTotal() : 0;
}

void CProductionPet::LoadConfig(const vx::core::CSettingsGroup& element)
{
    CPet::LoadConfig(element);
    element.ReadInt(vx::IdString("production_period"), m_ProductionPeriod);
    element.ReadFloat(vx::IdString("hungry_value"), m_HungryValue);
    element.ReadFloat(vx::IdString("hungry_threshold"), m_HungryThreshold);
    element.ReadFloat(vx::IdString("hungry_speed"), m_HungrySpeed);
    element.ReadInt(vx::IdString("goal_type"), m_GoalType);
    m_ProductId = element.GetAttributeId(vx::IdString("product_id"));
    m_VoiceSound = element.GetAttributeId(vx::IdString("voice_sound"));
    m_HungrySound = element.GetAttributeId(vx::IdString("hungry_sound"));
    // One number that is not finite is enough to set the speed to 0, while the finite ones among
    // the other two are kept. A NaN let through here would spread into the fullness and the width
    // of the bar.
    if (!std::isfinite(m_HungryValue) || !std::isfinite(m_HungryThreshold) || !std::isfinite(m_HungrySpeed))
    {
        VX_LOG("game", vx::misc::LogWarning, "The hunger numbers of '%s' are not all finite; the animal never hungers",
               GetId().CStr());
        m_HungryValue = std::isfinite(m_HungryValue) ? m_HungryValue : 0.0f;
        m_HungryThreshold = std::isfinite(m_HungryThreshold) ? m_HungryThreshold : 0.0f;
        m_HungrySpeed = 0.0f;
    }
    if (!(m_HungryValue > 0.0f))
        VX_LOG("game", vx::misc::LogWarning, "'%s' has no positive \"hungry_value\" (%g); it shows no fullness bar",
               GetId().CStr(), static_cast<double>(m_HungryValue));
    // The animal starts full. This overwrites the fullness, so RestoreState has to come after
    // LoadConfig.
    m_Fullness = m_HungryValue;
    m_ProgressBar = vx::graphics::CImage(vx::IdString("scenes_game_UI_progress_animals"));
    ScheduleNextProduction();
    const vx::core::CSettingsGroup* const saleItem = element.FindChild(vx::IdString("sale_item"), false);
    VX_ASSERT_MSG(saleItem, u"sale_item");
    if (saleItem)
        m_SaleItem.Load(*saleItem);
}

void CProductionPet::OnLanded()
{
    CPet::OnLanded();
    Activate();
}

void CProductionPet::Activate()
{
    PlaySound(m_VoiceSound);
    if (CLevelView* const view = CLevelView::Instance())
        view->OnProductionPetLanded(this);
    // The schedule drawn in LoadConfig counted from the time of loading; both times are taken anew
    // so that the fall does not use up part of the first period.
    m_LastUpdateTime = LevelNow();
    ScheduleNextProduction();
    Walk();
    PlaceProgressBar();
    // Cleared only after the view has been told, so that during that call a first arrival still
    // differs from a later one.
    m_CountsForGoal = false;
    m_Active = true;
}

bool CProductionPet::CanBeSold() const
{
    return true;
}

void CProductionPet::Deactivate()
{
    StopHungrySound();
    m_Active = false;
}

void CProductionPet::ScheduleNextProduction()
{
    // The draw is 75 to 124, multiplied before the division to keep the fraction: a period of
    // 20000 ms gives 15000 to 24800 ms.
    m_ProductionDelay = (vx::misc::Rand() % 50 + 75) * m_ProductionPeriod / 100;
    m_NextProductionTime = LevelNow() + m_ProductionDelay;
}

void CProductionPet::PlaceProgressBar()
{
    if (!m_CurrentImage)
        return;
    const vx::graphics::CPixelRect source = m_ProgressBar.GetSourceRect();
    const vx::core::CVector2 place = m_CurrentImage->GetPosition();
    const vx::core::CVector2 size = m_CurrentImage->GetSize();
    // The position is the picture's centre, and the bar's lower edge meets the picture's lower
    // edge. A 60 x 80 picture at (100, 200) with a 40 x 6 bar puts the bar at (80, 234).
    m_ProgressBar.m_Rect = {place.X - static_cast<float>(source.m_Width) / 2,
                            place.Y + size.Y / 2 - static_cast<float>(source.m_Height),
                            static_cast<float>(source.m_Width), static_cast<float>(source.m_Height)};
}

void CProductionPet::StartHungrySound()
{
    // A held id means the sound was already started, so repeated calls do not layer it. A failed
    // start leaves -1 and the next call tries again.
    if (m_HungrySoundId == -1)
        m_HungrySoundId = PlaySound(m_HungrySound);
}

void CProductionPet::StopHungrySound()
{
    if (m_HungrySoundId != -1 && g_AudioManager)
        g_AudioManager->StopSound(m_HungrySoundId, 0.0f);
    m_HungrySoundId = -1;
}

void CProductionPet::Draw(vx::graphics::CRenderer& renderer)
{
    CPet::Draw(renderer);
    if (IsActive())
        DrawProgressBar(renderer);
}

bool CProductionPet::HasBar() const
{
    return m_HungryValue > 0.0f && m_ProgressBar.m_Texture;
}

void CProductionPet::DrawProgressBar(vx::graphics::CRenderer& renderer)
{
    if (!HasBar())
        return;
    const vx::graphics::CFloatRect& rect = m_ProgressBar.m_Rect;
    // HasBar has ruled out a zero divisor. Fullness 25 of 50 on a bar 40 wide shows 20; values
    // outside the range show an empty or a full bar.
    const float shown = rect.m_Width * std::clamp(m_Fullness / m_HungryValue, 0.0f, 1.0f);
    vx::graphics::CRenderContext& context = renderer.GetContext();
    context.PushState();
    // The picture is drawn at full width and cut by the clip, so it is not squeezed as the
    // fullness falls. The pushed state keeps the clip from reaching later drawing.
    context.IntersectClip({rect.m_X, rect.m_Y}, {rect.m_X + shown, rect.m_Y},
                          {rect.m_X + shown, rect.m_Y + rect.m_Height}, {rect.m_X, rect.m_Y + rect.m_Height});
    m_ProgressBar.Draw(renderer, rect, m_ProgressBar.m_Transform);
    context.PopState();
}

void CProductionPet::SaveState(CPetsLevelState& state) const
{
    // Despite its name the field holds the fullness as a number, not a yes or no.
    state.m_PetIsHungry = m_Fullness;
    state.m_PetIsGoal = m_CountsForGoal;
}

void CProductionPet::RestoreState(const CPetsLevelState& state)
{
    const float fullness = state.m_PetIsHungry.Get();
    // A saved value that is not finite becomes a full animal, using the value LoadConfig read.
    m_Fullness = std::isfinite(fullness) ? fullness : m_HungryValue;
    m_CountsForGoal = state.m_PetIsGoal.Get();
}

} // namespace game
