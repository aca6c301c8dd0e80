/*
 * Runs one farm animal on the level clock. Update drops a product when one is due, drains fullness
 * while the animal is idle and sends a hungry one to the grass. The meal is a loop of callbacks:
 * LookForFood starts the walk, OnMoveFinished calls Eat, Eat takes a bite and starts a delay, and
 * OnBiteFinished either bites again or sends the full animal wandering. m_State tells the
 * callbacks which step they belong to, so it is set before the action that ends in them. At zero
 * fullness Die fades the animal out, and the end of the fade takes it off the level.
 */
#include "Game/pets/MortalProductionPet.h"

#include "Core/GameEvents.h"
#include "Core/LevelEvents.h"
#include "Core/RunningLevel.h"
#include "Game/AreaProduce.h"
#include "Game/LevelView.h"
#include "Game/SceneLookup.h"
#include "Game/objects/PetFood.h"
#include "Game/objects/Product.h"

#include "qe/actions/AlphaAction.h"
#include "qe/actions/DelayAction.h"
#include "qe/objects/ImageObject.h"
#include "vx/core/SettingsGroup.h"
#include "vx/misc/Assert.h"

#include <algorithm>
#include <cmath>

namespace game
{

namespace
{
constexpr float kLowestEatingY = 540.0f;
constexpr float kEatingPointNudge = 20.0f;
} // namespace

CMortalProductionPet::CMortalProductionPet(qe::CScene& scene) : CProductionPet(scene) {}

// The bite size, death sound, state and food are not taken from the source; a clone starts with
// the header's defaults until LoadConfigByName runs.
CMortalProductionPet::CMortalProductionPet(const CMortalProductionPet& other) : CProductionPet(other) {}

CMortalProductionPet* CMortalProductionPet::Create(qe::CScene& scene, const vx::IdString& kind)
{
    std::unique_ptr<CMortalProductionPet> clone = scene.CloneObject<CMortalProductionPet>(kind);
    CMortalProductionPet* const pet = clone.get();
    if (!pet)
        return nullptr;
    // The raw pointer is taken before the move below and stays usable because the scene then owns
    // the object.
    pet->LoadConfigByName(kind);
    scene.AddObject(std::move(clone));
    return pet;
}

std::unique_ptr<qe::CSceneObject> CMortalProductionPet::Clone() const
{
    return std::make_unique<CMortalProductionPet>(*this);
}

void CMortalProductionPet::LoadConfigByName(const vx::IdString& kind)
{
    const vx::core::CSettingsGroup* const element = FindConfig(kind);
    VX_ASSERT_MSG(element, u"element");
    if (!element)
        return;
    LoadConfig(*element);
    element->ReadInt(vx::IdString("bite_size"), m_BiteSize);
    m_DieSound = element->GetAttributeId(vx::IdString("die_sound"));
}

void CMortalProductionPet::Update()
{
    CPet::Update();
    if (!IsActive() || m_Attacked)
        return;
    const int now = LevelNow();
    const int elapsed = now - m_LastUpdateTime;
    // Refreshed in whatever state the animal is, so time spent walking to the grass or eating is
    // not charged as hunger later.
    m_LastUpdateTime = now;
    if (m_NextProductionTime < now)
        Produce();
    if (m_State == StateIdle)
    {
        // Loss is elapsed time times m_HungrySpeed: 20 units of clock at 0.01 take 0.2. The floor
        // at zero makes the death test below exact.
        m_Fullness = std::max(m_Fullness - static_cast<float>(elapsed) * m_HungrySpeed, 0.0f);
        // Runs once per spell of hunger, since m_Hungry blocks it afterwards. The old walk is
        // stopped and a new one started because MoveTo reads the speed and the animation speed
        // when it begins; fullness equal to the threshold is not yet hungry.
        if (m_HungryThreshold > m_Fullness && !m_Hungry)
        {
            StopMoving();
            m_Hungry = true;
            m_CurrentSpeed = m_Speed * 2;
            m_AnimationSpeed = 2.0f;
            Walk();
        }
        // Sits inside the idle branch, so an animal already on its way to a tile or biting does
        // not starve.
        if (m_Fullness <= 0.0f)
        {
            Die();
            return;
        }
        if (m_Hungry)
        {
            // Repeated at each idle update while hungry, so grass that appears later is still
            // found. When a tile is chosen, LookForFood has already placed the progress bar.
            LookForFood();
            if (m_State == StateGoToFood)
                return;
        }
    }
    PlaceProgressBar();
}

void CMortalProductionPet::LookForFood()
{
    CAreaProduce* const area = CAreaProduce::Find(GetScene());
    CPetFood* const tile = area ? area->FindFood(GetPosition()) : nullptr;
    if (!tile)
    {
        // A meal cut short can leave the animal hungry but above the threshold: with a threshold
        // of 30, fullness 45 clears the flag here, while 30 or less starts the sound.
        if (m_Fullness > m_HungryThreshold)
            m_Hungry = false;
        else
            StartHungrySound();
        return;
    }
    m_Food = tile;
    m_FoodNumber = tile->GetCreationNumber();
    // Set before the walk starts, because OnMoveFinished goes by this state to call Eat instead of
    // wandering on.
    m_State = StateGoToFood;
    StopMoving();
    const qe::CImageObject* const facing = GetDirectionImage(GetDirectionTo(tile->GetPosition()));
    if (facing)
        MoveTo(GetEatingPoint(*tile, *facing));
    PlaceProgressBar();
}

vx::core::CVector2 CMortalProductionPet::GetEatingPoint(const CPetFood& tile, const qe::CImageObject& picture) const
{
    const vx::core::CVector2 place = tile.GetPosition();
    const vx::core::CVector2 size = tile.GetSize();
    // Puts the picture's bottom edge level with the tile's. A tile at y 700, 40 high, and a
    // picture 100 high give 700 - 30 = 670, and both bottoms lie at 720. Smaller results are
    // raised to 540.
    const float y = std::max(place.Y - (picture.GetSize().Y - size.Y) / 2, kLowestEatingY);
    const vx::core::CVector2 left{place.X - size.X / 2, y};
    const vx::core::CVector2 right{place.X + size.X / 2, y};
    const vx::core::CVector2 own = GetPosition();
    const auto distance = [&own](const vx::core::CVector2& p) { return std::hypot(p.X - own.X, p.Y - own.Y); };
    // The nearer side edge of the tile wins; at equal distance it is the right one.
    vx::core::CVector2 point = distance(left) < distance(right) ? left : right;
    CAreaProduce* const area = CAreaProduce::Find(GetScene());
    const vx::core::CVector2 whole{std::trunc(point.X), std::trunc(point.Y)};
    // Outside the meadow the point is nudged once towards the middle of the scene and not tested
    // again: in a scene 1000 wide, x 900 becomes 880 and x 100 becomes 120. Only points in the
    // upper half also move down. The truncated copy serves the test alone.
    if (area && !area->HitTest(whole))
    {
        const std::array<int32_t, 2> scene = GetScene().GetSize();
        point.X += point.X > static_cast<float>(scene[0]) / 2 ? -kEatingPointNudge : kEatingPointNudge;
        if (point.Y < static_cast<float>(scene[1]) / 2)
            point.Y += kEatingPointNudge;
    }
    return point;
}

// Compares addresses before reading the tile, so m_Food is dereferenced only when the meadow lists
// that very address. Callers must go through here and not use m_Food directly.
CPetFood* CMortalProductionPet::Food() const
{
    if (!m_Food)
        return nullptr;
    const CAreaProduce* const area = CAreaProduce::Find(GetScene());
    if (!area)
        return nullptr;
    const std::vector<CPetFood*>& tiles = area->GetTiles();
    const bool held = std::any_of(tiles.begin(), tiles.end(), [this](const CPetFood* tile)
                                  { return tile == m_Food && tile->GetCreationNumber() == m_FoodNumber; });
    return held ? m_Food : nullptr;
}

void CMortalProductionPet::ForgetFood()
{
    m_Food = nullptr;
    m_FoodNumber = 0;
}

void CMortalProductionPet::OnMoveFinished()
{
    // The base clears m_MoveAction first; Eat or Walk below may then go on from a state with no
    // move running.
    CPet::OnMoveFinished();
    if (m_State == StateGoToFood)
    {
        StopHungrySound();
        Eat();
        return;
    }
    if (m_State == StateIdle && m_Hungry)
        StartHungrySound();
    Walk();
}

// Called on arrival and again after each bite, so the tile is looked up afresh every time: it may
// have gone or been emptied meanwhile. In that case m_Hungry stays set, and the next idle update
// searches again.
void CMortalProductionPet::Eat()
{
    CPetFood* const tile = Food();
    if (!tile || tile->GetAmount() <= 0)
    {
        ForgetFood();
        m_LastUpdateTime = LevelNow();
        m_State = StateIdle;
        Walk();
        return;
    }
    // Read before the picture is swapped, since SetCurrentImageByName replaces m_CurrentImage.
    const qe::CImageObject* const facing = m_CurrentImage;
    const vx::core::CVector2 point =
        facing ? GetEatingPoint(*tile, *facing) : GetPosition();
    const float previousY = facing ? facing->GetPosition().Y : GetPosition().Y;
    const float previousHeight = facing ? facing->GetSize().Y : 0.0f;
    SetCurrentImageByName(vx::IdString(tile->GetPosition().X > point.X ? "eat_right" : "eat_left"));
    if (qe::CImageObject* const eating = m_CurrentImage)
    {
        // Keeps the feet in place when the pictures differ in height: from y 600 and height 80 to
        // height 100 gives 590, with the bottom at 640 both times.
        eating->SetPosition(GetPosition().X, previousY - (eating->GetSize().Y - previousHeight) / 2);
        m_State = StateEat;
        const int32_t length = eating->GetAnimationLength();
        m_Action = RunAction(new qe::actions::CDelayAction(static_cast<uint32_t>(std::max(length, 0)),
                                                           IRunningLevel::RunningLevelClock()),
                             &CMortalProductionPet::OnBiteDone);
        // Rewinds the picture so that it plays through once during the delay, also on a second
        // bite with the same picture.
        eating->m_AnimationTime = 0;
    }
    const int amount = tile->GetAmount();
    // The last bite takes what is left: with a bite of 10, amount 25 leaves 15 and feeds 10,
    // amount 7 leaves 0 and feeds 7. Fullness rises at the start of the bite, not at its end.
    const int remaining = std::max(amount - m_BiteSize, 0);
    m_Fullness += static_cast<float>(amount - remaining);
    if (remaining == 0)
        ForgetFood();
    tile->SetAmount(remaining);
    CGameEvents::Instance().GetLevelEvents().GrassEaten.Raise();
}

void CMortalProductionPet::OnBiteDone(CActionClient* client)
{
    static_cast<CMortalProductionPet*>(client)->OnBiteFinished();
}

void CMortalProductionPet::OnBiteFinished()
{
    // Cleared first, because Eat below may store a new delay in it.
    m_Action = nullptr;
    if (m_State != StateEat)
        return;
    if (m_Fullness >= m_HungryValue)
    {
        // Cuts off the overshoot of the last bite: with a full value of 100, 95 plus 10 ends at
        // 100.
        m_Fullness = m_HungryValue;
        m_Hungry = false;
        SetCurrentSpeed(m_Speed);
        m_AnimationSpeed = 1.0f;
        m_LastUpdateTime = LevelNow();
        m_State = StateIdle;
        Walk();
        return;
    }
    Eat();
}

void CMortalProductionPet::OnAttacked()
{
    // The pending bite is cancelled and the tile forgotten before the base class starts the throw.
    if (m_Action)
        Cancel(m_Action);
    m_Action = nullptr;
    ForgetFood();
    CProductionPet::OnAttacked();
}

void CMortalProductionPet::Produce()
{
    if (!IsActive())
        return;
    VX_ASSERT_MSG(!GetProductId().IsEmpty(), u"!GetProductId().empty()");
    const vx::core::CVector2 place = GetPosition();
    if (CProduct* const product = CProduct::Create(GetScene(), m_ProductId, place))
    {
        const vx::core::CVector2 at = product->GetPosition();
        // Sets the product's bottom one unit below the animal's: at y 500, with heights 100 and
        // 40, it moves to 531 and ends at 551 against 550.
        product->SetPositionDirect(at.X, at.Y + GetSize().Y / 2 - product->GetSize().Y / 2 + 1);
        product->AddToLevel();
    }
    // Reached even when no product could be created, so a failure also waits for the next turn.
    ScheduleNextProduction();
}

void CMortalProductionPet::Die()
{
    RemoveImmortalityClip();
    m_CanBeAttacked = false;
    StopHungrySound();
    StopMoving();
    // From here on the animal cannot be sold, and Update's idle branch no longer runs for it.
    m_State = StateDie;
    SetCurrentImageByName(vx::IdString("death"));
    if (qe::CImageObject* const death = m_CurrentImage)
    {
        death->m_AnimationTime = 0;
        // The fade lasts as long as the death picture's animation, so both end together and
        // OnDeathFinished follows.
        m_Action = RunAction(new qe::actions::CAlphaAction(1.0f, 0.0f, *death,
                                                           static_cast<uint32_t>(std::max(death->GetAnimationLength(), 0)),
                                                           0),
                             &CMortalProductionPet::OnDeathDone);
    }
    PlaySound(m_DieSound);
}

void CMortalProductionPet::OnDeathDone(CActionClient* client)
{
    static_cast<CMortalProductionPet*>(client)->OnDeathFinished();
}

void CMortalProductionPet::OnDeathFinished()
{
    m_Action = nullptr;
    VX_ASSERT_MSG(m_State == StateDie, u"m_State == StateDie");
    // Taken off the level's list before it leaves the scene, so the list does not keep an animal
    // that is going away.
    if (CLevelView* const view = CLevelView::Instance())
        view->RemovePet(this);
    RemoveFromScene();
}

} // namespace game
