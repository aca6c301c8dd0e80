/*
 * Runs the well in two modes that the level's settings choose through m_Auto. By hand, a click on
 * the empty well pays for water, FillStep repeats until it is full, and TakeWater uses it up. In
 * automatic mode a click flips the switch, and Update then grows grass at intervals while the
 * coins last. ApplyLevel brings settings, picture, price and button in line with the level;
 * StartFall calls it for a restored level, and OnLanded then makes the well clickable and shows
 * its controls.
 */
#include "Game/service/Well.h"
#include "Game/service/ServiceConfig.h"

#include "Common/UI/ProgressBar.h"
#include "Common/UI/Window.h"
#include "Core/GameEvents.h"
#include "Core/LevelEvents.h"
#include "Game/AreaProduce.h"
#include "Game/ArrowPointer.h"
#include "Game/Balance.h"
#include "Game/LevelView.h"
#include "Game/LevelWindow.h"
#include "Game/SceneLookup.h"
#include "Game/UpgradeButton.h"
#include "Game/states/WellState.h"
#include "Misc/GameConstants.h"
#include "Misc/GameTexts.h"
#include "actions/CircleAction.h"

#include "qe/Scene.h"
#include "qe/actions/AlphaAction.h"
#include "qe/actions/DelayAction.h"
#include "qe/actions/ParallelAction.h"
#include "qe/objects/AreaObject.h"
#include "qe/objects/ImageObject.h"
#include "vx/core/SettingsGroup.h"
#include "vx/core/TimeGroup.h"
#include "vx/fs/ApplicationInfo.h"
#include "vx/gui/Widget.h"
#include "vx/misc/Assert.h"
#include "vx/misc/Log.h"
#include "vx/misc/Random.h"
#include "vx/sound/BaseAudioManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <type_traits>

namespace game
{

namespace
{

// Both tables are indexed by the level minus FirstLevel, so the levels from FirstLevel to
// LastLevel need an entry in each.
const std::array<const char*, 4> kLevelTags = {"upgrade_01", "upgrade_02", "upgrade_03", "upgrade_04"};
const std::array<const char*, 4> kLevelImages = {"well_01", "well_02", "well_03", "well_04"};
constexpr float kFlyingLabelArc = 2.0943334f;   // radians
constexpr int32_t kFlyingLabelShortening = 100; // ms

const vx::core::CSettingsGroup* FindConfig(const char* name)
{
    const vx::core::CSettingsGroup& settings = vx::fs::CApplicationInfo::Instance().GetSettings();
    const vx::core::CSettingsGroup* const config = settings.FindChild(vx::IdString("config"), false);
    return config ? config->FindChild(vx::IdString(name), false) : nullptr;
}

void PlaySound(const vx::IdString& sound)
{
    VX_ASSERT(g_AudioManager);
    if (g_AudioManager)
        g_AudioManager->PlaySound(sound, -2.0f, -2.0f, -2, -2, -2.0f);
}

// Hiding leaves the disabled flag alone, because the well is visible but not clickable while it
// falls. Null is accepted, so optional objects can be passed unchecked.
void SetShown(qe::CSceneObject* object, bool shown)
{
    if (!object)
        return;
    if (shown)
        object->m_Flags &= static_cast<uint16_t>(~qe::CSceneObject::FlagHidden);
    else
        object->m_Flags |= qe::CSceneObject::FlagHidden;
}

void SetClickable(qe::CSceneObject* object, bool clickable)
{
    if (!object)
        return;
    if (clickable)
        object->m_Flags &= static_cast<uint16_t>(~qe::CSceneObject::FlagDisabled);
    else
        object->m_Flags |= qe::CSceneObject::FlagDisabled;
}

// The attribute into the member when it is present and the check takes it; otherwise the member stays, with
// a line for a refused value.
template <typename T, typename Check>
void ReadChecked(const vx::core::CSettingsGroup& level, const char* tag, const char* key, T& member,
                 Check check)
{
    T value = member;
    bool read = false;
    // Floats go through ReadFloat and other types through ReadInt; the value is read into a copy,
    // so a refused one does not touch the member.
    if constexpr (std::is_same_v<T, float>)
        read = level.ReadFloat(vx::IdString(key), value);
    else
        read = level.ReadInt(vx::IdString(key), value);
    if (!read)
        return;
    if (check(value))
        member = value;
    else
        VX_LOG("game", vx::misc::LogWarning, "Well level '%s': %s %g is out of range; %g stays", tag, key,
               static_cast<double>(value), static_cast<double>(member));
}

} // namespace

CWell::CWell(qe::CScene& scene) : CGameObject(scene)
{
    m_FallingSpeed = 1.3f;
}

// Just the base part is copied: a clone takes over none of this class's level, water or pointers.
CWell::CWell(const CWell& other) : CGameObject(other) {}

CWell* CWell::Find(const qe::CScene& scene)
{
    return FindGroupAs<CWell>(scene, vx::IdString("well"));
}

std::unique_ptr<qe::CSceneObject> CWell::Clone() const
{
    return std::make_unique<CWell>(*this);
}

int32_t CWell::LevelTime() const
{
    CLevelView* const view = CLevelView::Instance();
    vx::core::CTimeGroup* const clock = view ? view->GetLevelClock() : nullptr;
    return clock ? clock->GetTotal() : 0;
}

void CWell::InitHud()
{
    qe::CScene& scene = GetScene();
    m_ProgressBar = AddProgressBar(scene, vx::IdString("progress_well"));
    if (m_ProgressBar)
        m_ProgressBar->m_MaxValue = static_cast<uint32_t>(MaxVolume);
    qe::CGroupObject* const label = scene.GetGroupObject(vx::IdString("well_label"));
    m_PriceIcon = label ? label->GetImageObject(vx::IdString("icon")) : nullptr;
    LayOutPriceLabel();
}

void CWell::LayOutPriceLabel()
{
    const vx::core::CSettingsGroup* const element = FindConfig("well_label");
    VX_ASSERT_MSG(element, u"tag");
    if (element)
        m_PriceLabel.Load(*element);
    qe::CGroupObject* const label = GetScene().GetGroupObject(vx::IdString("well_label"));
    if (qe::CAreaObject* const area = label ? label->GetAreaObject(vx::IdString("label_pos")) : nullptr)
    {
        const vx::core::CVector2 centre = area->GetPosition();
        const vx::core::CVector2 size = area->GetSize();
        // The area's position is its centre, while the label needs its left and top edges: centre
        // 100 and width 60 give X 70.
        m_PriceLabel.m_X = centre.X - size.X / 2;
        m_PriceLabel.m_Y = centre.Y - size.Y / 2;
        m_PriceLabel.m_Width = size.X;
        m_PriceLabel.m_Height = size.Y;
    }
    m_PriceLabel.m_Text = u"0";
    m_PriceLabel.Measure();
}

// Reads the settings of m_Level. A missing or refused value leaves the member as the level before
// it had it, since nothing is reset first.
void CWell::LoadConfig()
{
    const vx::core::CSettingsGroup* const well = FindConfig("well");
    VX_ASSERT_MSG(well, u"tag");
    if (!well)
        return;
    const vx::core::CSettingsGroup* const level =
        well->FindChild(vx::IdString(kLevelTags[size_t(m_Level - FirstLevel)]), false);
    VX_ASSERT_MSG(level, u"upgrade_tag");
    if (!level)
        return;
    const char* const tag = kLevelTags[size_t(m_Level - FirstLevel)];
    // Water that is not a positive number would never run out; a negative price or time would pay the
    // player or plant backwards in time.
    ReadChecked(*level, tag, "delta_water", m_DeltaWater,
                [](float v) { return std::isfinite(v) && v > 0.0f; });
    ReadChecked(*level, tag, "fill_cost", m_FillCost, [](int v) { return v >= 0; });
    ReadChecked(*level, tag, "cost", m_UpgradeCost, [](int v) { return v >= 0; });
    std::string automatic;
    // The exact text "true" switches automatic mode on and other text switches it off; with no
    // "auto" entry the mode stays as it was.
    if (level->ReadString(vx::IdString("auto"), automatic))
        m_Auto = automatic == "true";
    ReadChecked(*level, tag, "produce_time", m_ProduceTime, [](int v) { return v >= 0; });
}

void CWell::CreateUpgradeButton()
{
    if (m_UpgradeButton || !IsUpgradeUnlocked())
        return;
    qe::CScene& scene = GetScene();
    m_UpgradeButton = IUpgradeButton::Create(scene, *this);
    if (!m_UpgradeButton)
        return;
    qe::CSceneObject& button = m_UpgradeButton->GetSceneObject();
    const vx::core::CVector2 place = scene.GetAreaObject(vx::IdString("well_button"))->GetPosition();
    button.SetPosition(place.X, place.Y);
    SetShown(&button, false);
}

void CWell::StartFall()
{
    SetShown(this, true);
    SetClickable(this, false);
    VX_ASSERT_MSG(FindConfig("well"), u"tag");
    // The button must exist before ApplyLevel, which writes its cost and removes it if no further
    // level is unlocked.
    CreateUpgradeButton();
    ApplyLevel(m_Level, false);
    auto* const arrow = GetScene().GetImageObject(vx::IdString("well_arrow"));
    m_Arrow = dynamic_cast<IArrowPointer*>(arrow);
    VX_ASSERT_MSG(m_Arrow, u"dynamic_cast<CArrowPointer *>(GetScene()->GetImageObject(\"well_arrow\"))");
    if (arrow && m_Arrow)
        arrow->m_Z = static_cast<float>(GetScene().GetSize()[1]);
    // ApplyLevel shows the price of an automatic well, so the icon is hidden after that call and
    // stays so until landing.
    SetPriceIconShown(false);
    FallIntoPlace();
}

void CWell::OnLanded()
{
    SetClickable(this, true);
    CGameObject::OnLanded();
    PlaySound(CGameConstants::Instance().m_HouseLandingSound);
    ShowBar();
    if (m_ProgressBar)
    {
        m_ProgressBar->m_Z = m_Z;
        SetShown(m_ProgressBar, !m_Auto);
    }
    // The price is shown where it is due next: on an automatic well, or on one with no water left.
    SetPriceIconShown(m_Auto || m_Volume == 0.0f);
    m_ZFromFeet = false;
    m_Z = 1.0f;
    if (m_UpgradeButton)
    {
        qe::CSceneObject& button = m_UpgradeButton->GetSceneObject();
        SetShown(&button, true);
        m_UpgradeButton->SetDisabled(false);
        button.m_Z = 2.0f;
    }
    // A switch restored as on starts counting from the landing, so the time of the fall does not
    // count towards the first grass.
    if (m_Auto && m_AutoState == 1)
        SyncAutoAnimation();
}

void CWell::DoUpgrade()
{
    ApplyLevel(m_Level + 1, true);
}

bool CWell::IsUpgradeUnlocked() const
{
    // With a shop level of 2, levels 1 and 2 can be raised and level 3 cannot.
    return m_Level < ShopServiceLevel("well") + 1;
}

void CWell::SetUpgradeLevel(int level)
{
    ApplyLevel(level, false);
}

// Serves purchases, restored levels and the start of the fall. A level out of range changes
// nothing, so DoUpgrade at LastLevel has no effect. m_Level is set before LoadConfig, which uses
// it to pick the settings.
void CWell::ApplyLevel(int level, bool bought)
{
    if (level < FirstLevel || level > LastLevel)
        return;
    m_Level = level;
    if (m_UpgradeButton)
        m_UpgradeButton->SetDisabled(true);
    LoadConfig();
    if (m_UpgradeButton)
        m_UpgradeButton->UpdateCostLabel();
    if (m_Auto)
    {
        SetShown(m_ProgressBar, false);
        SetPriceIconShown(true);
    }
    m_PriceLabel.m_Text = ToWString(m_FillCost);
    m_PriceLabel.Measure();

    if (m_CurrentImage)
    {
        SetShown(m_CurrentImage, false);
        SetClickable(m_CurrentImage, false);
    }
    m_CurrentImage =
        dynamic_cast<qe::CImageObject*>(FindChild(vx::IdString(kLevelImages[size_t(level - FirstLevel)])));
    VX_ASSERT(m_CurrentImage);
    SetShown(m_CurrentImage, true);
    SetClickable(m_CurrentImage, true);
    // The new picture starts at rest; an automatic well then runs it if the switch is on.
    SetImageRunning(false);
    if (m_Auto)
    {
        FindAutoWidgets();
        SyncAutoAnimation();
    }

    if (m_UpgradeButton)
    {
        m_UpgradeButton->SetDisabled(false);
        if (!IsUpgradeUnlocked())
        {
            GetScene().RemoveObject(&m_UpgradeButton->GetSceneObject());
            m_UpgradeButton = nullptr;
        }
    }
    CLevelView* const view = CLevelView::Instance();
    // A purchase counts towards the goal, while SetUpgradeLevel and StartFall pass false and do
    // not.
    if (bought && view)
        view->AddGoalProgress(30, 1);
    CGameEvents::Instance().GetLevelEvents().WellUpgraded.Raise(this);
}

void CWell::FindAutoWidgets()
{
    CLevelView* const view = CLevelView::Instance();
    if (!view)
        return;
    CWindow& window = view->GetWindow().GetWindow();
    VX_ASSERT_MSG(window.GetWidget<vx::gui::CWidget>(vx::IdString("balance_label")), u"w");
    VX_ASSERT_MSG(window.GetWidget<vx::gui::CWidget>(vx::IdString("money_panel")), u"w1");
    VX_ASSERT_MSG(window.GetWidget<vx::gui::CWidget>(vx::IdString("fly_balance_label")), u"w");
    window.SetLabelNumber(vx::IdString("fly_balance_label"), m_FillCost);
}

bool CWell::OnClick(const vx::core::CVector2& /*point*/)
{
    CLevelView* const view = CLevelView::Instance();
    if (!view)
        return true;
    view->Flags().m_WellClicked = true;
    if (!m_Auto)
    {
        // The volume stays 0 until the first step of a fill ends, so the test of IsFilling keeps a
        // second click from paying again.
        IBalance* const balance = m_Volume == 0.0f && !IsFilling() ? IBalance::Find(GetScene()) : nullptr;
        if (balance && balance->Pay(m_FillCost, GetPosition()))
        {
            FillStep();
            PlaySound(CGameConstants::Instance().m_WellWaterSound);
            SetPriceIconShown(false);
            if (m_Arrow)
                m_Arrow->Hide();
        }
        return true;
    }
    PlaySound(CGameConstants::Instance().m_WellAutoSound);
    if (m_AutoState == 1)
    {
        m_AutoState = 0;
        SyncAutoAnimation();
    }
    else if (view->GetCoinsCount() >= m_FillCost)
    {
        // Switching on needs the price of one round but takes nothing yet; AutoProduce charges
        // when grass grows.
        m_AutoState = 1;
        SyncAutoAnimation();
    }
    else
    {
        if (IBalance* const balance = IBalance::Find(GetScene()); balance && balance->GetArrow())
            balance->GetArrow()->Show();
        view->OnFoolAction();
    }
    return true;
}

// One step lasts as long as one run of the picture's animation, timed on the level clock, and its
// end leads to OnFillStepDone, which adds the water and starts the next step. Without a picture
// the delay is 0.
void CWell::FillStep()
{
    VX_ASSERT_MSG(m_Volume <= MaxVolume, u"m_Volume <= MAX_VOLUME");
    const int32_t length = m_CurrentImage ? m_CurrentImage->GetAnimationLength() : 0;
    CLevelView* const view = CLevelView::Instance();
    m_FillAction = RunAction(new qe::actions::CDelayAction(static_cast<uint32_t>(std::max(length, 0)),
                                                           view ? view->GetLevelClock() : nullptr),
                             &CWell::OnFillActionDone);
    if (m_CurrentImage)
        m_CurrentImage->m_AnimationTime = 0;
    SetImageRunning(true);
}

void CWell::OnFillActionDone(CActionClient* client)
{
    static_cast<CWell*>(client)->OnFillStepDone();
}

void CWell::OnFillStepDone()
{
    m_Volume += FillStepVolume;
    m_FillAction = nullptr;
    if (m_Volume < MaxVolume)
    {
        ShowBar();
        FillStep();
        return;
    }
    // The last step may overshoot: steps of 30 towards 100 would give 120 after four, so the
    // volume is cut to the maximum.
    m_Volume = MaxVolume;
    ShowBar();
    if (m_CurrentImage)
        m_CurrentImage->m_AnimationTime = 0;
    SetImageRunning(false);
}

bool CWell::TakeWater()
{
    // These cases refuse without a fool action or event, unlike the empty well below.
    if (m_Auto || IsFilling() || m_FallState != FallLanded)
        return false;
    if (m_Volume > 0.0f)
    {
        // Cutting at 0 makes the volume exactly 0, which the tests for an empty well rely on. With
        // 10 left and 30 used per take, the take succeeds and leaves 0.
        m_Volume = std::max(m_Volume - m_DeltaWater, 0.0f);
        ShowBar();
        if (m_Volume == 0.0f)
            SetPriceIconShown(true);
        return true;
    }
    if (m_Arrow)
        m_Arrow->Show();
    if (CLevelView* const view = CLevelView::Instance())
        view->OnFoolAction();
    CGameEvents::Instance().GetLevelEvents().WellEmpty.Raise(this);
    return false;
}

void CWell::Update()
{
    CGameObject::Update();
    // The wait must be exceeded, not just reached: with a produce time of 3000 and the last growth
    // at 10000, the next comes after 13000.
    if (!m_Auto || m_AutoState != 1 || LevelTime() - m_LastProduceTime <= m_ProduceTime)
        return;
    CLevelView* const view = CLevelView::Instance();
    if (view && view->GetCoinsCount() >= m_FillCost)
    {
        SetImageRunning(true);
        AutoProduce();
    }
    else if (m_CurrentImage && !m_CurrentImage->m_Stopped)
    {
        // Too few coins stop the picture but leave the switch on and the timer untouched, so grass
        // grows at the first update with enough coins.
        m_CurrentImage->SetFrame(0);
        SetImageRunning(false);
    }
}

void CWell::AutoProduce()
{
    CLevelView* const view = CLevelView::Instance();
    // A free round flies no coins or label. This test also guards FlyPriceLabel, which uses the
    // view without checking it.
    if (m_FillCost > 0 && view)
    {
        view->FlyCoins(-m_FillCost, GetPosition());
        FlyPriceLabel();
    }
    GrowGrassOnce();
}

void CWell::FlyPriceLabel()
{
    CLevelView* const view = CLevelView::Instance();
    CWindow& window = view->GetWindow().GetWindow();
    auto* const label = window.GetWidget<vx::gui::CWidget>(vx::IdString("fly_balance_label"));
    if (!label)
        return;
    const vx::core::CVector2 centre = view->WidgetCentreInScene(vx::IdString("balance_label"), GetPosition());
    // The flight is 100 ms shorter than the produce time, 2900 for 3000, so it can end before the
    // next growth; a shorter produce time gives 0, not a negative length.
    const auto duration = static_cast<uint32_t>(std::max(m_ProduceTime - kFlyingLabelShortening, 0));
    RunAction(new qe::actions::CParallelAction(
        new CCircleAction(*label, centre, 0.0f, kFlyingLabelArc, duration,
                          CGameConstants::Instance().m_FlyingBalanceLabelRadius),
        new qe::actions::CAlphaAction(1.0f, 0.0f, *label, duration)));
}

void CWell::GrowGrassOnce()
{
    if (CAreaProduce* const area = CAreaProduce::Find(GetScene()))
    {
        const vx::core::CVector2 point = area->GetRandomPoint();
        area->GrowGrass(static_cast<int>(point.X), static_cast<int>(point.Y));
    }
    // The timer restarts even when no area was found, so the next try waits a full interval.
    m_LastProduceTime = LevelTime();
}

void CWell::GrowInstantGrass()
{
    // For a non-negative random number this gives 9 to 14 growths: 17 % 6 is 5, and 5 + 9 is 14.
    const int count = vx::misc::Rand() % 6 + 9;
    if (CAreaProduce* const area = CAreaProduce::Find(GetScene()))
        for (int i = 0; i < count; ++i)
        {
            const vx::core::CVector2 point = area->GetRandomPoint();
            area->GrowGrass(static_cast<int>(point.X), static_cast<int>(point.Y));
        }
    m_LastProduceTime = LevelTime();
}

void CWell::SyncAutoAnimation()
{
    SetImageRunning(m_AutoState == 1);
    // Switching on counts from now, so the first grass takes a full interval; with 0 kept here it
    // could grow at once.
    m_LastProduceTime = m_AutoState == 1 ? LevelTime() : 0;
}

void CWell::SetImageRunning(bool running)
{
    if (m_CurrentImage)
        m_CurrentImage->m_Stopped = !running;
}

void CWell::ShowBar()
{
    if (!m_ProgressBar)
        return;
    // The bar shows whole units, so a volume of 0.7 reads as 0 although TakeWater still accepts
    // it.
    const auto volume = static_cast<uint32_t>(std::max(m_Volume, 0.0f));
    m_ProgressBar->m_Value = std::min(volume, m_ProgressBar->m_MaxValue);
}

void CWell::SetPriceIconShown(bool shown)
{
    SetShown(m_PriceIcon, shown);
}

void CWell::Draw(vx::graphics::CRenderer& renderer)
{
    CGameObject::Draw(renderer);
    // The text is drawn after the well and follows the icon's hidden flag, so both appear and
    // vanish together.
    if (m_PriceIcon && !m_PriceIcon->HasAnyFlag(qe::CSceneObject::FlagHidden))
        m_PriceLabel.Draw(renderer, 0.0f, 0.0f);
}

bool CWell::OnMouseMove(const vx::core::CVector2& point)
{
    return HoverUnder(point);
}

void CWell::SetHovered(bool hovered)
{
    ApplyHoverTint(hovered, m_CurrentImage ? m_CurrentImage : FirstImage());
}

void CWell::SaveState(CWellState& state) const
{
    // A fill under way is not recorded; the volume holds just the steps that have finished.
    state.m_WellUpgrade = m_Level;
    state.m_WellVolume = m_Volume;
    state.m_WellAutostate = m_AutoState;
}

// Stores the values without applying them; StartFall passes m_Level to ApplyLevel, so restoring
// has to come before the fall.
void CWell::RestoreState(const CWellState& state)
{
    const int level = state.m_WellUpgrade.Get();
    const float volume = state.m_WellVolume.Get();
    const int autoState = state.m_WellAutostate.Get();
    m_Level = std::clamp(level, FirstLevel, LastLevel);
    // A volume that is NaN or infinite becomes a full well. NaN compares unequal to every number,
    // so the check below logs it too.
    m_Volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, MaxVolume) : MaxVolume;
    m_AutoState = std::clamp(autoState, 0, 1);
    if (m_Level != level || m_Volume != volume || m_AutoState != autoState)
        VX_LOG("game", vx::misc::LogWarning,
               "The saved well (level %d, water %g, switch %d) is brought into range: level %d, water %g, "
               "switch %d",
               level, static_cast<double>(volume), autoState, m_Level, static_cast<double>(m_Volume),
               m_AutoState);
}

} // namespace game
