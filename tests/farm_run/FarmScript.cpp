/*
 * Turns the lines of a farm script into calls on the harness's level and notes in its transcript.
 * Play splits a line into words and Run picks the command; Run or a helper acts on the level, and
 * Input usually notes the outcome and steps one frame. A well-formed command that the game turns
 * down is noted as refused and the script goes on, while a malformed one returns false up through
 * Run and ends Play. Apart from level, reenter, step, shop and quit, commands need an open level
 * view.
 */
#include "FarmScript.h"

#include "Game/FarmHarness.h"

#include "Game/GameTypes.h"
#include "Game/LevelObjects.h"
#include "Game/TypeSettings.h"
#include "Game/UpgradeButton.h"
#include "Game/houses/House.h"
#include "Game/objects/DepotItem.h"
#include "Game/objects/Product.h"
#include "Game/objects/SaleItem.h"
#include "Game/service/Airplane.h"
#include "Game/service/Car.h"
#include "Game/service/Depot.h"
#include "Game/service/Well.h"
#include "Shop/Shop.h"
#include "profiles/ProfileManager.h"
#include "qe/objects/SceneObject.h"
#include "vx/core/SettingsGroup.h"

#include <algorithm>
#include <charconv>
#include <istream>
#include <map>
#include <ostream>
#include <sstream>
#include <utility>

namespace game::test
{
namespace
{

constexpr int32_t s_InputFrame = 16; // ms

// The whole text must be a number, so an empty text, a leading plus or an overflow fails. "12x"
// fails too, but leaves 12 in value, so value counts only when the answer is true.
bool ToInt(const std::string& text, int& value)
{
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && last == end;
}

// The numbers after the command; false unless there are exactly count of them.
bool Numbers(const std::vector<std::string>& words, size_t count, std::vector<int>& numbers)
{
    if (words.size() != count + 1)
        return false;
    numbers.assign(count, 0);
    for (size_t i = 0; i < count; ++i)
    {
        if (!ToInt(words[i + 1], numbers[i]))
            return false;
    }
    return true;
}

// Takes a trailing "xN" off the words into frames; false when it is there but N is not a count from 1.
bool Repeats(std::vector<std::string>& words, int& frames)
{
    frames = 1;
    // No "xN" at the end is fine and means one frame.
    if (words.size() < 2 || words.back().empty() || words.back()[0] != 'x')
        return true;
    if (!ToInt(words.back().substr(1), frames) || frames < 1)
        return false;
    // Dropped so that the rest fits Numbers: "step 16 x3" leaves "step 16" with frames at 3.
    words.pop_back();
    return true;
}

} // namespace

void CFarmScript::Sell(CLevelView& view, int type, int count)
{
    // The shipment dialog's "ok": the goods leave the depot and the truck drives off with their price.
    qe::CScene* const scene = view.GetScene();
    CDepot* const depot = scene ? CDepot::Find(*scene) : nullptr;
    CCar* const car = scene ? CCar::Find(*scene) : nullptr;
    const vx::core::CSettingsGroup* const products = CProduct::Settings().Group();
    // The price comes from the product type's "depot_item" settings. A missing scene, group or
    // element leaves a null here, which turns the sale into a refusal below.
    const vx::core::CSettingsGroup* const product =
        products ? products->FindChild(CGameTypes::Instance().GetProductName(type), false) : nullptr;
    const vx::core::CSettingsGroup* const element =
        product ? product->FindChild(vx::IdString("depot_item"), false) : nullptr;
    // The null tests must stay ahead of the car's state, as the && chain stops at the first
    // failure. Nothing is changed until the whole condition holds.
    const bool sent = depot && car && element && count > 0 && car->m_State == CCar::StateHome &&
                      !car->HasAnyFlag(qe::CSceneObject::FlagDisabled);
    int income = 0;
    if (sent)
    {
        CDepotItem item;
        item.Load(*element);
        item.SetCount(count);
        depot->RemoveItem(item);
        // With a sale cost of 50, a count of 3 sends the truck off for 150.
        income = count * item.m_SaleCost;
        car->Send(income, 0);
    }
    Input("sell " + std::to_string(type) + " " + std::to_string(count) +
          (sent ? " sent for " + std::to_string(income) : " refused"));
}

bool CFarmScript::Order(CLevelView& view, const std::vector<std::string>& words)
{
    // The order dialog's "ok": the goods the level lets the airplane bring, paid from the level's coins.
    std::vector<int> n;
    // Asks for as many numbers as there are words after the command, so this fails only on a word
    // that is not a number.
    if (!Numbers(words, words.size() - 1, n))
        return false;
    const std::map<int, CSaleItem> goods = view.GetPlaneItems();
    std::vector<CSaleItem> items;
    // The numbers are pairs of type and count: "order 3 2 5 1" asks for two of type 3 and one of
    // type 5. Run lets only complete pairs through.
    for (size_t i = 0; i + 1 < n.size(); i += 2)
    {
        const auto found = goods.find(n[i]);
        // A type the level does not offer, or a count below 1, is skipped without a note; the
        // remaining pairs still go.
        if (found == goods.end() || n[i + 1] < 1)
            continue;
        items.push_back(found->second);
        items.back().SetCount(n[i + 1]);
    }
    CAirplane* const airplane = view.GetScene() ? CAirplane::Find(*view.GetScene()) : nullptr;
    int cost = 0;
    for (const CSaleItem& item : items)
        cost += item.GetCount() * item.m_BuyCost;
    // Spending the last coin is allowed: two items at 100 and one at 40 cost 240 and are sent with
    // 240 coins. An order whose pairs were all skipped is refused.
    const bool sent = airplane && airplane->m_State == CAirplane::StateReady && !items.empty() &&
                      cost <= view.GetCoinsCount();
    if (sent)
    {
        airplane->Order(items, 0);
        view.AddCoins(-cost);
    }
    std::string text = "order";
    for (size_t i = 1; i < words.size(); ++i)
        text += " " + words[i];
    Input(text + (sent ? " sent" : " refused"));
    return true;
}

bool CFarmScript::Shop(const std::vector<std::string>& words)
{
    CProfile* const profile = CProfileManager::Instance().GetCurrentProfile();
    std::vector<int> n;
    if (!profile)
        return false;
    CShopItem* item = nullptr;
    // Each ToInt writes into the element just added, and && runs left to right, so "shop house 2
    // 3" gives n = {2, 3}: the type, then the level. The service form adds one number, the level.
    if (words.size() == 4 && words[1] == "house" && ToInt(words[2], n.emplace_back()) &&
        ToInt(words[3], n.emplace_back()))
        item = profile->GetShop().GetHouseItem(n[0]);
    else if (words.size() == 3 && (words[1] == "car" || words[1] == "depot" || words[1] == "well") &&
             ToInt(words[2], n.emplace_back()))
        item = profile->GetShop().GetServiceItem(words[1]);
    if (!item)
        return false;
    // The level is the last number in both forms.
    item->m_UpgradeLevel = n.back();
    std::string text = "shop";
    for (size_t i = 1; i < words.size(); ++i)
        text += " " + words[i];
    // Only a note and no frame, because the shop can be set before a level is open.
    m_Harness.Note(text);
    return true;
}

// Calls the object's own OnClick at its own position instead of sending a screen click through the
// harness as "down" does, so the named object is the one asked.
void CFarmScript::PressAt(qe::CSceneObject& object, const std::string& what)
{
    const bool taken = object.OnClick(object.GetPosition());
    Input(what + (taken ? " taken" : " refused"));
}

void CFarmScript::Take(CLevelView& view, const std::vector<std::string>& words)
{
    for (CProduct* product : view.Objects().GetGroundProducts())
    {
        const std::string name = product->m_Name.CStr();
        // The first match is the only one pressed, even if it refuses. The name is copied before
        // the press, so the note does not depend on the product afterwards.
        if (words.size() == 1 || name == words[1])
        {
            PressAt(*product, "take " + name);
            return;
        }
    }
    // Finding nothing is an outcome, not a script error, and still costs a frame.
    Input("take none");
}

bool CFarmScript::Press(CLevelView& view, const std::vector<std::string>& words)
{
    qe::CScene* const scene = view.GetScene();
    if (!scene)
        return false;
    const std::vector<CHouse*>& houses = view.GetHouses();
    int index = -1;
    // True when the last two words are "house" and a number, which covers both "press house 2" and
    // "press upgrade house 2". Run guarantees at least two words, so the index size() - 2 is
    // valid.
    const bool house = words.back() != "house" && words[words.size() - 2] == "house" && ToInt(words.back(), index);
    // Indices run from 0 to size() - 1. The sign is tested before the cast, which would turn -1
    // into a huge index.
    if (house && (index < 0 || size_t(index) >= houses.size()))
        return false;
    std::string what = "press";
    for (size_t i = 1; i < words.size(); ++i)
        what += " " + words[i];

    if (words.size() == 3 && house)
    {
        PressAt(*houses[size_t(index)], what);
        return true;
    }
    if (words.size() == 2 && words[1] == "well")
    {
        CWell* const well = CWell::Find(*scene);
        if (!well)
            return false;
        PressAt(*well, what);
        return true;
    }
    if (words[1] != "upgrade" || words.size() < 3)
        return false;
    // Stays null when the service is not in the scene or has no button; both are noted as "no
    // button" and the script goes on. An unknown target returns false instead.
    IUpgradeButton* button = nullptr;
    if (words.size() == 4 && house)
        button = houses[size_t(index)]->GetUpgradeButton();
    else if (words.size() == 3 && words[2] == "truck")
        button = CCar::Find(*scene) ? CCar::Find(*scene)->GetUpgradeButton() : nullptr;
    else if (words.size() == 3 && words[2] == "depot")
        button = CDepot::Find(*scene) ? CDepot::Find(*scene)->GetUpgradeButton() : nullptr;
    else if (words.size() == 3 && words[2] == "well")
        button = CWell::Find(*scene) ? CWell::Find(*scene)->GetUpgradeButton() : nullptr;
    else
        return false;
    if (button)
        PressAt(button->GetSceneObject(), what);
    else
        Input(what + ", no button");
    return true;
}

bool CFarmScript::Play(std::istream& script, std::ostream& errors)
{
    std::string line;
    // Blank and comment lines are counted too, so the number in an error matches the line in the
    // script file.
    for (int number = 1; std::getline(script, line); ++number)
    {
        std::vector<std::string> words;
        // Without a '#', find gives npos and substr keeps the whole line. Splitting on white space
        // also drops a trailing carriage return.
        std::istringstream split(line.substr(0, line.find('#')));
        for (std::string word; split >> word;)
            words.push_back(word);
        if (words.empty())
            continue;
        // Ends with success and leaves the rest unread; running out of lines does the same.
        if (words[0] == "quit")
            return true;
        // The words are moved away here, so the error message is made from the untouched line.
        if (!Run(std::move(words)))
        {
            errors << "farm_run: line " << number << " is not a command it can run: " << line << "\n";
            return false;
        }
    }
    return true;
}

void CFarmScript::Input(const std::string& text)
{
    // Noted before the step, so the input stands ahead of whatever that frame adds to the
    // transcript.
    m_Harness.Note(text);
    m_Harness.Step(s_InputFrame);
}

bool CFarmScript::Run(std::vector<std::string> words)
{
    // A reference into words; it stays valid because Repeats removes only the last word and never
    // the first.
    const std::string& command = words[0];
    std::vector<int> n;
    // With a view already open this does not match, and the command falls through to a false at
    // the end.
    if (command == "level" && Numbers(words, 1, n) && !m_Harness.View())
    {
        m_Level = n[0];
        m_Harness.Enter(m_Level);
        return true;
    }
    // A level of 0 means there is nothing to enter again.
    if (command == "reenter" && words.size() == 1 && m_Level != 0 && !m_Harness.View())
    {
        m_Harness.Enter(m_Level);
        return true;
    }
    if (command == "step")
    {
        int frames = 1;
        // Repeats has to run first, since Numbers accepts exactly one word after the command. A
        // frame of 0 ms is allowed, a negative one is not.
        if (!Repeats(words, frames) || !Numbers(words, 1, n) || n[0] < 0)
            return false;
        for (int frame = 0; frame < frames; ++frame)
            m_Harness.Step(n[0]);
        return true;
    }
    // Handled ahead of the view check, so it works before a level is entered.
    if (command == "shop")
        return Shop(words);
    CLevelView* const view = m_Harness.View();
    if (!view)
        return false;
    // Click and Move take the frame's length themselves, so these two do not go through Input.
    if (command == "down" && Numbers(words, 2, n))
        m_Harness.Click(float(n[0]), float(n[1]), s_InputFrame);
    else if (command == "move" && Numbers(words, 2, n))
        m_Harness.Move(float(n[0]), float(n[1]), s_InputFrame);
    else if (command == "buy" && words.size() == 2)
    {
        static const std::map<std::string, void (CLevelView::*)()> purchases = {
            {"chicken", &CLevelView::BuyChicken}, {"pig", &CLevelView::BuyPig},
            {"parrot", &CLevelView::BuyParrot},   {"monkey", &CLevelView::BuyMonkey},
            {"cat", &CLevelView::BuyCat},         {"dog", &CLevelView::BuyDog}};
        const auto found = purchases.find(words[1]);
        if (found == purchases.end())
            return false;
        (view->*found->second)();
        // The purchase calls return nothing, so the note tells what was asked and not whether it
        // was bought.
        Input("buy " + words[1]);
    }
    else if (command == "bonus" && Numbers(words, 2, n))
    {
        const bool applies = view->CanApplyBonus(n[0]);
        if (applies)
        {
            view->ApplyBonus(n[0]);
            // Set after ApplyBonus, so the script's time replaces any the call stored; with 0 the
            // bonus keeps what ApplyBonus gave it.
            if (n[1] > 0)
                view->TimedBonuses()[n[0]] = n[1];
        }
        Input("bonus " + words[1] + (applies ? " applied" : " refused"));
    }
    else if (command == "ship" && Numbers(words, 2, n))
    {
        std::map<int, CSaleItem> sellable = view->GetSellablePets();
        const auto found = sellable.find(n[0]);
        // Capped at what can be shipped: asking for 5 with 3 available ships and notes 3. An
        // unknown type gives 0 and ships nothing.
        const int count = found == sellable.end() ? 0 : std::min(n[1], found->second.GetCount());
        if (count > 0)
        {
            // `sellable` is a local copy, so this sets only the size of the shipment.
            found->second.SetCount(count);
            view->ShipPets(found->second);
        }
        Input("ship " + words[1] + " " + std::to_string(count));
    }
    else if (command == "sell" && Numbers(words, 2, n))
        Sell(*view, n[0], n[1]);
    else if (command == "order" && words.size() >= 3 && words.size() % 2 == 1)
    {
        if (!Order(*view, words))
            return false;
    }
    else if (command == "spawn" && Numbers(words, 2, n))
    {
        view->SpawnEnemy(n[0], n[1]);
        Input("spawn " + words[1] + " " + words[2]);
    }
    else if ((command == "pause" || command == "resume") && words.size() == 1)
    {
        // A resume beyond the pauses would only be an assertion.
        if (command == "pause" || view->GetPauseCount() > 0)
            view->SetPaused(command == "pause");
        Input(command);
    }
    else if (command == "take" && words.size() <= 2)
        Take(*view, words);
    else if (command == "press" && words.size() >= 2)
    {
        if (!Press(*view, words))
            return false;
    }
    else if (command == "leave" && words.size() == 1)
        m_Harness.Leave();
    else
        return false;
    return true;
}

} // namespace game::test
