// The awards from any bytes: the text before the first zero byte is the resource "awards", the text after
// it a saved "achievements" list (strict JSON). The awards are built, restored, advanced with the largest
// amounts, saved again and asked for everything the windows ask.
#include "FuzzTarget.h"
#include "InputParts.h"

#include "Awards/Awards.h"

#include "gamestate/statebase/marshal/FromData.h"
#include "vx/core/Settings.h"
#include "vx/misc/PathString.h"

#include <json/value.h>

#include <climits>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<std::string_view> parts = vx::fuzz::SplitAtZeros(data, size, 2);
    vx::core::CSettings resource;
    if (!parts.empty())
        (void)resource.LoadXmlText(parts[0].data(), parts[0].size(), vx::CPathString(u"awards"));
    game::CAwards awards(resource);
    gamestate::CSavableContainer<game::CAchievementItemState> saved(nullptr, vx::IdString("achievements"));
    Json::Value value;
    if (parts.size() > 1 && gamestate::marshal::FromData(value, parts[1].data(), parts[1].data() + parts[1].size()))
        (void)saved.Load(value);
    awards.LoadState(saved);
    std::vector<std::string> ids;
    for (const game::CAward& award : awards.GetAwards())
        ids.push_back(award.m_Id);
    for (const std::string& id : ids)
    {
        awards.AddProgress(id, INT_MAX);
        awards.AddProgress(id, INT_MAX);
        (void)awards.GetAward(id)->GetDescription();
    }
    for (int32_t number = -1; number <= 100; ++number)
        (void)awards.GetAwardByNumber(number);
    (void)awards.FindCompleteUnshown();
    (void)awards.CountComplete();
    awards.ShowPendingMessage(nullptr);
    awards.SaveState(saved);
    return 0;
}
