/*
 * Runs one cage around a predator as a state machine on the level clock. Create clones the
 * prototype, LoadConfig reads the kind's numbers and picture ids, and Attach ties the cage to the
 * predator. AddBars moves it from idle to building and, at the last bar, on to Complete; from
 * there Update's timers lead through StartBreaking to BreakFree, unless StopBreaking steps in.
 * m_State decides which timers and clicks count, and m_Image points at the picture in use, bars or
 * break.
 */
#include "Game/service/Cage.h"

#include "Game/LevelView.h"
#include "Game/SceneLookup.h"
#include "Game/pets/Enemy.h"
#include "Misc/GameConstants.h"
#include "profiles/ProfileManager.h"
#include "Shop/Shop.h"

#include "qe/Scene.h"
#include "qe/objects/ImageObject.h"
#include "vx/core/SettingsGroup.h"
#include "vx/core/TimeGroup.h"
#include "vx/fs/ApplicationInfo.h"
#include "vx/misc/Assert.h"
#include "vx/misc/Log.h"
#include "vx/sound/BaseAudioManager.h"

#include <algorithm>
#include <string>

namespace game
{

namespace
{

constexpr const char* CageKinds[] = {"wooden_cage", "semi_metal_cage", "metal_cage", "titan_cage"};
constexpr int CageKindCount = 4;

// Returns 0 without an audio manager, which StopBreakSound takes as nothing to stop.
int32_t PlaySound(const vx::IdString& sound)
{
    return g_AudioManager ? g_AudioManager->PlaySound(sound, -2.0f, -2.0f, -2, -2, -2.0f) : 0;
}

int CageShopLevel()
{
    CProfile* const profile = CProfileManager::Instance().GetCurrentProfile();
    const CShopItem* const item = profile ? profile->GetShop().GetServiceItem("cage") : nullptr;
    return item ? item->m_UpgradeLevel : 0;
}

// "<predator id>_<attribute value>".
vx::IdString PredatorPicture(const CEnemy& enemy, const vx::core::CSettingsGroup& element, const char* key)
{
    return vx::IdString(std::string(enemy.GetId().Text()) + "_" + element.GetAttribute(vx::IdString(key)));
}

// An absent attribute leaves out untouched, so the member's default stays in force.
void ReadUnsigned(const vx::core::CSettingsGroup& element, const char* key, uint32_t& out)
{
    if (element.FindAttribute(vx::IdString(key)))
        out = element.GetUnsigned(vx::IdString(key));
}

} // namespace

CCage::CCage(qe::CScene& scene) : CGroupObject(scene) {}

// Only the clip is carried over here: state, times, ids and pointers start from their class
// defaults, so a clone begins idle and needs LoadConfig and Attach.
CCage::CCage(const CCage& other) : CGroupObject(other), m_DestroyClip(other.m_DestroyClip) {}

CCage* CCage::Create(qe::CScene& scene, CEnemy& enemy)
{
    CCage* const cage = AddClone<CCage>(scene, vx::IdString("cage"));
    if (!cage)
        return nullptr;
    // The order matters: Attach looks its picture up by m_TextureId, which LoadConfig fills in.
    cage->LoadConfig(KindOfLevel(CageShopLevel()), enemy);
    cage->Attach(enemy);
    return cage;
}

vx::IdString CCage::KindOfLevel(int level)
{
    // Held to the table's bounds: level -1 gives index 0, level 2 gives metal_cage and level 7
    // gives index 3, titan_cage.
    const int index = level < 0 ? 0 : (level >= CageKindCount ? CageKindCount - 1 : level);
    return vx::IdString(CageKinds[index]);
}

std::unique_ptr<qe::CSceneObject> CCage::Clone() const
{
    return std::make_unique<CCage>(*this);
}

void CCage::LoadConfig(const vx::IdString& kind, const CEnemy& enemy)
{
    const vx::core::CSettingsGroup* const config =
        vx::fs::CApplicationInfo::Instance().GetSettings().FindChild(vx::IdString("config"), false);
    const vx::core::CSettingsGroup* const element = config ? config->FindChild(kind, false) : nullptr;
    VX_ASSERT_MSG(element, u"tag");
    const vx::core::CSettingsGroup& settings = element ? *element : vx::core::g_EmptySettingsGroup;
    m_TextureId = PredatorPicture(enemy, settings, "texture_id");
    m_BreakTextureId = PredatorPicture(enemy, settings, "break_texture_id");
    m_DestroyClipId = PredatorPicture(enemy, settings, "destroy_clip_id");
    settings.ReadInt(vx::IdString("bars"), m_MaxBars);
    settings.ReadInt(vx::IdString("destroy_bar_time"), m_RemoveBarTime);
    ReadUnsigned(settings, "bars_to_stop", m_BarsToStop);
    ReadUnsigned(settings, "hold_time", m_HoldTime);
    ReadUnsigned(settings, "add_bar_time", m_AddBarTime);
    ReadUnsigned(settings, "destroy_cage_time", m_DestroyCageTime);
    // With 0 bars AddBars could never reach Complete, and a negative count would give its clamp an
    // upper bound below the lower one.
    if (m_MaxBars < 1)
    {
        VX_LOG("game", vx::misc::LogWarning, "Cage '%s' has %d bars; it takes one", kind.CStr(), m_MaxBars);
        m_MaxBars = 1;
    }
    m_DestroyClip.Load(m_DestroyClipId);
    // Clicks must be able to count faster than bars fall, or the cage could hardly grow. The cast
    // keeps a negative m_RemoveBarTime from being compared as a huge unsigned number.
    VX_ASSERT_MSG(static_cast<int64_t>(m_AddBarTime) < m_RemoveBarTime, u"m_AddBarTime < m_RemoveBarTime");
}

void CCage::Show(qe::CImageObject& image, bool shown)
{
    if (shown)
        image.m_Flags &= static_cast<uint16_t>(~(FlagHidden | FlagDisabled));
    else
        image.m_Flags |= FlagHidden | FlagDisabled;
}

void CCage::Attach(CEnemy& enemy)
{
    // The clone keeps its hidden prototype's flag: without this the cage is neither drawn nor clicked.
    m_Flags &= static_cast<uint16_t>(~FlagHidden);
    m_Image = GetImageObject(m_TextureId);
    VX_ASSERT_MSG(m_Image, u"m_Image");
    if (m_Image)
    {
        Show(*m_Image, true);
        m_Image->m_Stopped = true;
        m_Image->m_AnimationTime = 0;
    }
    m_Enemy = &enemy;
}

float CCage::SpeedFactor(int bars) const
{
    bars = std::max(bars, 0);
    // Leaving early also avoids a division by 0 when m_BarsToStop is 0 and an unsigned wrap when
    // bars exceed it. With m_BarsToStop 4, one bar gives 3/4 = 0.75, three give 0.25 and four give
    // 0.
    if (static_cast<int64_t>(bars) >= static_cast<int64_t>(m_BarsToStop))
        return 0.0f;
    // In floating point: whole numbers would stop the predator at the first bar.
    return static_cast<float>(m_BarsToStop - static_cast<uint32_t>(bars)) / static_cast<float>(m_BarsToStop);
}

void CCage::AddBars(int n)
{
    const int now = CLevelView::ClockNow();
    if (m_State == CageIdle)
    {
        m_LastClickTime = 0;
        // Counting from now gives the first bar a full m_RemoveBarTime before it can fall.
        m_LastRemovalTime = now;
        m_State = CageBuilding;
        if (m_Image)
        {
            m_Image->m_AnimationTime = 0;
            Show(*m_Image, true);
        }
    }
    if (m_State != CageBuilding)
        return;
    // A click counted at 5000 with m_AddBarTime 300 shuts out others until 5300. An ignored click
    // returns before m_LastClickTime changes, so fast clicking does not push that moment back.
    // Removals skip both the wait and the sound.
    if (n > 0)
    {
        // The first bar always counts, however early in the level it comes.
        if (m_Bars > 0 && static_cast<int64_t>(now) < static_cast<int64_t>(m_LastClickTime) + m_AddBarTime)
            return;
        m_LastClickTime = now;
        PlaySound(CGameConstants::Instance().m_CageClickSound);
    }
    m_Bars = static_cast<int>(std::clamp<int64_t>(int64_t{m_Bars} + n, 0, m_MaxBars));
    const float coef = SpeedFactor(m_Bars);
    VX_ASSERT_MSG(coef >= 0.0f && coef <= 1.0f, u"_coef >= 0 && _coef <=1");
    // Taken from m_Speed, not from the current speed, so the factor does not compound and the
    // predator speeds up again as bars fall.
    if (m_Enemy)
        m_Enemy->SetCurrentSpeed(m_Enemy->m_Speed * coef);
    if (m_Bars <= 0)
    {
        m_State = CageIdle;
        m_Bars = 0;
        if (m_Image)
        {
            m_Image->m_AnimationTime = 0;
            Show(*m_Image, false);
        }
    }
    else if (m_Bars < m_MaxBars)
    {
        if (m_Image)
        {
            m_Image->m_Stopped = true;
            m_Image->SetFrame(m_Bars);
        }
    }
    else
        Complete();
}

void CCage::Complete()
{
    m_Bars = m_MaxBars;
    m_State = CageHolding;
    m_CompleteTime = CLevelView::ClockNow();
    // The bars picture must be hidden before m_Image moves on to the break picture, or both would
    // show.
    if (m_Image)
        Show(*m_Image, false);
    m_Image = GetImageObject(m_BreakTextureId);
    VX_ASSERT_MSG(m_Image, u"m_Image");
    if (m_Image)
    {
        m_Image->m_Stopped = true;
        Show(*m_Image, true);
        m_Image->m_AnimationTime = 0;
    }
    if (m_Enemy)
        m_Enemy->BecomeCaged();
}

void CCage::StartBreaking()
{
    m_State = CageBreaking;
    m_BreakSoundId = PlaySound(CGameConstants::Instance().m_CageBreakingSound);
    if (m_Image)
        m_Image->m_Stopped = false;
    if (m_Enemy)
        m_Enemy->m_State = CEnemy::StateBreakingFree;
    m_BreakStartTime = CLevelView::ClockNow();
}

void CCage::StopBreakSound()
{
    if (m_BreakSoundId != 0 && g_AudioManager)
        g_AudioManager->StopSound(m_BreakSoundId, 0.0f);
    m_BreakSoundId = 0;
}

void CCage::StopBreaking()
{
    StopBreakSound();
    // No timer in Update matches this state, and OnClick and AddBars turn it down too.
    m_State = CageToDepot;
    if (m_Image)
    {
        m_Image->m_Stopped = true;
        m_Image->m_AnimationTime = 0;
    }
}

void CCage::BreakFree()
{
    m_State = CageBroken;
    StopBreakSound();
    PlaySound(CGameConstants::Instance().m_CageBrokeEnemyFleeSound);
    if (m_Image)
        Show(*m_Image, false);
    // The clip is a member, not a child of the group, so it is placed by hand here, then stepped
    // by Update and drawn by Draw while the state is CageBroken.
    m_DestroyClip.m_Position = GetPosition();
    m_DestroyClip.SetTime(0);
    m_DestroyClip.Play();
    if (m_Enemy)
        m_Enemy->RunAway();
}

void CCage::Remove()
{
    StopBreakSound();
    m_Enemy = nullptr;
    // The release() below matters: a unique_ptr still owning the cage at the end of the block
    // would delete it inside its own method.
    qe::CScene& scene = GetScene();
    // A cage still waiting to be added comes back: handed over again, it goes at the next update.
    if (std::unique_ptr<qe::CSceneObject> waiting = scene.RemoveObject(this))
        scene.RemoveObject(waiting.release());
}

void CCage::Update()
{
    CGroupObject::Update();
    const int64_t now = CLevelView::ClockNow();
    // A time of 0 switches this timer off. Clicks do not restart it. It counts on from now, so a
    // late update costs one bar only: last fall at 10000, 1000 ms, an update at 13500 drops one
    // and the next is due at 14500.
    if (m_State == CageBuilding && m_RemoveBarTime != 0 && now >= int64_t{m_LastRemovalTime} + m_RemoveBarTime)
    {
        m_LastRemovalTime = static_cast<int>(now);
        AddBars(-1);
    }
    // m_HoldTime 0 keeps a complete cage from breaking by itself, as m_DestroyCageTime 0 does for
    // one already breaking.
    if (m_State == CageHolding && m_HoldTime != 0 && now >= int64_t{m_CompleteTime} + m_HoldTime)
        StartBreaking();
    if (m_State == CageBreaking && m_DestroyCageTime != 0 &&
             now >= int64_t{m_BreakStartTime} + m_DestroyCageTime)
        BreakFree();
    if (m_State == CageBroken)
        m_DestroyClip.Update();
}

bool CCage::OnClick(const vx::core::CVector2& point)
{
    if (!m_Enemy || (m_State != CageBuilding && m_State != CageHolding && m_State != CageBreaking))
        return false;
    return m_Enemy->OnClick(point);
}

void CCage::Draw(vx::graphics::CRenderer& renderer)
{
    CGroupObject::Draw(renderer);
    if (m_State == CageBroken)
        m_DestroyClip.Render(renderer);
}

} // namespace game
