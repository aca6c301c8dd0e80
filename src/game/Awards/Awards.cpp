/*
 * Keeps the profile's awards in one list, moves them forward as game events arrive and queues a
 * copy of each newly completed one for its pop-up. The handlers set up in Subscribe end in
 * AddProgress or SetCount, which share the rule that a complete award is left alone.
 * ShowPendingMessage empties the queue from the front, one award per successful pop-up. The
 * catalogue and the two readers are shared by all objects: the catalogue has to be in place before
 * the default constructor runs, while the readers are looked up at each event and may be installed
 * later.
 */
#include "Awards/Awards.h"

#include "Awards/AwardMessage.h"
#include "Core/GameEvents.h"
#include "Core/LevelEvents.h"
#include "Core/UiEvents.h"
#include "Misc/GameResources.h"

#include "vx/core/Settings.h"
#include "vx/misc/Assert.h"

#include <algorithm>

namespace game
{
namespace
{

const vx::IdString s_ResourceId("awards");
const vx::IdString s_GroupId("awards");
constexpr std::string_view s_NoPrize = "none";

// The static inside the function is built on first use, so a setter called from another file's
// static initialisation still finds it ready.
CAwards::EnemyTypeReader& EnemyTypeOf()
{
    static CAwards::EnemyTypeReader reader;
    return reader;
}

// Only the default constructor reads this, so replacing the catalogue does not rebuild the lists
// of existing objects.
std::shared_ptr<const vx::core::CSettings>& Catalogue()
{
    static std::shared_ptr<const vx::core::CSettings> catalogue;
    return catalogue;
}

CAwards::ReelsReader& ReelsOf()
{
    static CAwards::ReelsReader reader;
    return reader;
}

std::vector<CAward> ReadAwards(const vx::core::CSettings& resource)
{
    std::vector<CAward> awards;
    const vx::core::CSettingsGroup* group = resource.FindChild(s_GroupId, false);
    // A missing or unreadable resource was reported as it was read.
    VX_ASSERT_MSG(group || resource.Children().empty(), u"awards");
    if (!group)
        return awards;
    for (const vx::core::CSettingsGroup::Ptr& element : group->Children())
    {
        if (element)
            awards.emplace_back(*element);
    }
    return awards;
}

// Three equal prizes, none of them "none".
bool IsTriple(const CAwards::Reels& reels)
{
    // The first reel is compared with itself, so for it only the "none" test counts. Three reels
    // of type "a" with values 5, 5, 5 pass; 5, 5, 10 fail, and so do three of type "none".
    return std::all_of(reels.begin(), reels.end(),
                       [&](const CAwards::SReel& reel)
                       {
                           return reel.m_Type != s_NoPrize && reel.m_Type == reels[0].m_Type &&
                                  reel.m_Value == reels[0].m_Value;
                       });
}

} // namespace

void CAwards::SetEnemyTypeReader(EnemyTypeReader reader)
{
    EnemyTypeOf() = std::move(reader);
}

void CAwards::SetReelsReader(ReelsReader reader)
{
    ReelsOf() = std::move(reader);
}

void CAwards::LoadCatalogue()
{
    UseCatalogue(LoadSettingsFile(s_ResourceId));
}

void CAwards::UseCatalogue(std::shared_ptr<const vx::core::CSettings> resource)
{
    Catalogue() = std::move(resource);
}

CAwards::CAwards()
{
    if (Catalogue())
        m_Awards = ReadAwards(*Catalogue());
}

CAwards::CAwards(const vx::core::CSettings& resource) : m_Awards(ReadAwards(resource)) {}

CAwards::~CAwards()
{
    // The handlers capture this object by pointer, so they have to leave the hub before its
    // members are destroyed.
    CGameEvents::Instance().UnsubscribeAll(this);
}

void CAwards::SaveState(gamestate::CSavableContainer<CAchievementItemState>& list) const
{
    // Cleared first, or a second save would append the awards again.
    list.Clear();
    for (const CAward& award : m_Awards)
    {
        CAchievementItemState& element = list.Add();
        element.m_Id = vx::IdString(award.m_Id);
        element.m_Progress = award.m_Progress;
        element.m_TokensCollected = award.m_TokensCollected;
        element.m_IsShown = award.m_Shown;
    }
}

void CAwards::LoadState(const gamestate::CSavableContainer<CAchievementItemState>& list)
{
    // An award that no element names keeps the values it has; if an id comes twice, the later
    // element wins.
    for (const auto& element : list.GetElements())
    {
        CAward* award = GetAward(element->m_Id.Get().Text());
        if (!award)
            continue;
        award->m_Progress = element->m_Progress.Get();
        award->m_TokensCollected = element->m_TokensCollected.Get();
        award->m_Shown = element->m_IsShown.Get();
    }
}

void CAwards::Subscribe()
{
    CGameEvents& hub = CGameEvents::Instance();
    CLevelEvents& level = hub.GetLevelEvents();
    CUiEvents& ui = hub.GetUiEvents();
    level.ProductTaken.Subscribe(this, [this](CProduct*) { AddOne("award1"); });
    level.EnemyCaged.Subscribe(this,
                               [this](CEnemy* enemy)
                               {
                                   // The reader is tested at each event because calling an empty
                                   // std::function throws. A type other than 0 or 1 moves no
                                   // award.
                                   if (!enemy || !EnemyTypeOf())
                                       return;
                                   const int type = EnemyTypeOf()(*enemy);
                                   if (type == 1)
                                       AddOne("award3");
                                   else if (type == 0)
                                       AddOne("award4");
                               });
    level.HelperAdded.Subscribe(this, [this](CLevelView*) { AddOne("award5"); });
    ui.LevelBonusApplied.Subscribe(this, [this](CGameWindow*) { AddOne("award6"); });
    level.PetBought.Subscribe(this,
                              [this](CPet*)
                              {
                                  // One purchase counts for both awards, and each stops at its own
                                  // target.
                                  AddOne("award7");
                                  AddOne("award8");
                              });
    ui.ShopUpgradePressed.Subscribe(this,
                                    [this](const std::string& category)
                                    {
                                        if (category == "house")
                                            AddOne("award9");
                                        else if (category == "animals")
                                            AddOne("award14");
                                    });
    // A second source for "award9", beside the shop's "house" category; both add to the same
    // progress.
    ui.HouseUpgradePressed.Subscribe(this, [this] { AddOne("award9"); });
    ui.RouletteRolled.Subscribe(this, [this](CRouletteWindow* window) { OnRouletteRolled(window); });
    // The level totals are sampled as the window closes, not added up event by event.
    ui.GameWindowClosing.Subscribe(this, [this](CGameWindow*) { OnLevelWindowClosed(); });
    level.PetsShipped.Subscribe(this, [this](CPet*) { AddOne("award15"); });
}

void CAwards::AddProgress(std::string_view awardId, int64_t amount)
{
    CAward* award = GetAward(awardId);
    VX_ASSERT_MSG(award || m_Awards.empty(), u"award");
    if (!award || award->IsComplete())
        return;
    // Summed wide: a large target and a large credit never wrap round; nothing takes progress away.
    const int64_t sum = int64_t{award->m_Progress} + std::max<int64_t>(amount, 0);
    // With target 10 and progress 8, an amount of 5 sums to 13 and is stored as 10; an amount of
    // -3 counts as 0 and leaves 8.
    award->m_Progress = static_cast<int32_t>(std::min<int64_t>(award->m_Target, sum));
    // Complete awards returned early above, so this holds only on the call that reaches the
    // target. The queue gets a copy, which later changes to the award, such as m_Shown, do not
    // reach.
    if (award->IsComplete())
        m_Waiting.push_back(*award);
}

// Replaces the progress where AddProgress adds to it. With target 30, a count of 12 stores 12 and
// a count of 40 stores 30, which completes and queues the award.
void CAwards::SetCount(std::string_view awardId, int32_t count)
{
    CAward* award = GetAward(awardId);
    VX_ASSERT_MSG(award || m_Awards.empty(), u"award");
    if (!award || award->IsComplete())
        return;
    award->m_Progress = std::min(award->m_Target, count);
    if (award->IsComplete())
        m_Waiting.push_back(*award);
}

void CAwards::OnRouletteRolled(const CRouletteWindow* window)
{
    // The roll itself counts before the reels are read, so this award advances even when no reader
    // is installed or it returns no reels.
    AddOne("award10");
    if (!ReelsOf())
        return;
    const std::optional<Reels> reels = ReelsOf()(window);
    if (reels && IsTriple(*reels))
        AddOne("award11");
}

void CAwards::OnLevelWindowClosed()
{
    if (!m_LevelCounter)
        return;
    // One call supplies both counts, so the two awards are judged on the same state of the levels.
    const SLevelCounts counts = m_LevelCounter();
    SetCount("award12", counts.m_Gold);
    SetCount("award13", counts.m_Complete);
}

// The pointer leads into m_Awards, which is filled in the constructor and not resized afterwards,
// so it stays valid as long as this object lives. Code that adds or removes awards later would
// break that.
CAward* CAwards::GetAward(std::string_view awardId)
{
    const auto found =
        std::find_if(m_Awards.begin(), m_Awards.end(), [&](const CAward& award) { return award.m_Id == awardId; });
    return found != m_Awards.end() ? &*found : nullptr;
}

CAward* CAwards::GetAwardByNumber(int32_t number)
{
    const auto found = std::find_if(m_Awards.begin(), m_Awards.end(),
                                    [&](const CAward& award) { return award.m_Number == number; });
    return found != m_Awards.end() ? &*found : nullptr;
}

// Looks at the awards' own flags and not at the waiting list, so it also finds an award that was
// complete when loaded.
CAward* CAwards::FindCompleteUnshown()
{
    const auto found = std::find_if(m_Awards.begin(), m_Awards.end(),
                                    [](const CAward& award) { return award.IsComplete() && !award.m_Shown; });
    return found != m_Awards.end() ? &*found : nullptr;
}

int32_t CAwards::CountComplete() const
{
    return static_cast<int32_t>(
        std::count_if(m_Awards.begin(), m_Awards.end(), [](const CAward& award) { return award.IsComplete(); }));
}

void CAwards::ShowPendingMessage(CWindow* window)
{
    if (!window || m_Waiting.empty())
        return;
    if (!CAwardMessage::ShowIn(*window, m_Waiting.front()))
        return;
    // Removed before the event is raised, so a handler that reads the waiting list no longer finds
    // this award in it.
    m_Waiting.pop_front();
    CGameEvents::Instance().GetLevelEvents().AwardObtained.Raise();
}

} // namespace game
