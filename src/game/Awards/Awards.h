#pragma once

#include "Awards/Award.h"
#include "profiles/states/AchievementItemState.h"

#include "gamestate/statebase/SavableContainer.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx::core
{
class CSettings;
}

namespace game
{

class CEnemy;
class CRouletteWindow;
class CWindow;

// The profile's fifteen awards, built from the resource "awards", with the waiting list of completed awards
// whose pop-up has not been shown yet (not saved). While its profile is current the triggers watch the hub's
// events and advance the awards by their fixed rules.
class CAwards
{
public:
    // One reel's prize as the roulette shows it.
    struct SReel
    {
        std::string m_Type; // "none" for no prize
        int32_t m_Value = 0;
    };
    using Reels = std::array<SReel, 3>;
    // The player's gold results and completed levels over all 90 levels.
    struct SLevelCounts
    {
        int32_t m_Gold = 0;
        int32_t m_Complete = 0;
    };
    // What the triggers read of the objects some events carry, which live in folders above the awards; the
    // application installs these at start-up. Without them the awards they feed stand still.
    using EnemyTypeReader = std::function<int(const CEnemy&)>; // 0 bear, 1 ferret
    using ReelsReader = std::function<std::optional<Reels>(const CRouletteWindow*)>;
    static void SetEnemyTypeReader(EnemyTypeReader reader);
    static void SetReelsReader(ReelsReader reader);

    // The resource "awards" read once at start-up, before the profiles are built; a missing resource is
    // logged as it is read.
    static void LoadCatalogue();
    // That parsed resource in its place; null takes it away.
    static void UseCatalogue(std::shared_ptr<const vx::core::CSettings> resource);

    // From the catalogue; without one the profile has no awards and its triggers change nothing.
    CAwards();
    // From a parsed resource: one award per child of its group "awards", in file order; a resource
    // without that group logs the assertion "awards" (an empty one, missing or unreadable, was reported
    // where it was read) and the list stays empty.
    explicit CAwards(const vx::core::CSettings& resource);
    // Leaves every event of the hub.
    ~CAwards();
    CAwards(const CAwards&) = delete;
    CAwards& operator=(const CAwards&) = delete;

    // The query the level-count awards use; the profile gives its own.
    void SetLevelCounter(std::function<SLevelCounts()> counter) { m_LevelCounter = std::move(counter); }

    // The list refilled with one element per award, in list order.
    void SaveState(gamestate::CSavableContainer<CAchievementItemState>& list) const;
    // Each award named by an element takes its progress and flags; other ids are dropped. The waiting
    // list is left alone: a loaded completion shows no pop-up.
    void LoadState(const gamestate::CSavableContainer<CAchievementItemState>& list);
    // The award triggers to the hub events they watch, with this object as the key.
    void Subscribe();

    // The award moves on by the amount (a negative one counts as 0), up to its target, once: on reaching it a
    // copy waits for its pop-up. An unknown id logs the assertion "award", unless there are no awards at all.
    void AddProgress(std::string_view awardId, int64_t amount);

    const std::vector<CAward>& GetAwards() const { return m_Awards; }
    CAward* GetAward(std::string_view awardId);
    CAward* GetAwardByNumber(int32_t number);
    // The first award, in list order, complete and not shown; null for none.
    CAward* FindCompleteUnshown();
    int32_t CountComplete() const;

    const std::deque<CAward>& GetWaiting() const { return m_Waiting; }
    void ClearWaiting() { m_Waiting.clear(); }
    // The first waiting award's pop-up in the window. Only when the window made one does the award leave
    // the list and AwardObtained follow; a window that shows a pop-up already leaves the list as it is, so
    // the callers, which run this every frame, show the awards in turn.
    void ShowPendingMessage(CWindow* window);

private:
    void AddOne(std::string_view awardId) { AddProgress(awardId, 1); }
    // The award's progress := min(target, count) while it is not complete.
    void SetCount(std::string_view awardId, int32_t count);
    void OnRouletteRolled(const CRouletteWindow* window);
    void OnLevelWindowClosed();

    std::vector<CAward> m_Awards;
    std::deque<CAward> m_Waiting;
    std::function<SLevelCounts()> m_LevelCounter;
};

} // namespace game
