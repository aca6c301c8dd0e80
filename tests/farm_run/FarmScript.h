#pragma once

#include "vx/core/Vector2.h"

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace game
{
class CLevelView;
}

namespace game::test
{

class CFarmHarness;

// Plays a farm script over a harness, one command a line ("#" starts a comment):
//   level n            enters level n (the first command)
//   step ms            a frame of ms without input
//   step ms xN         N such frames (N at least 1)
//   down x y, move x y a press or a hover at the screen point, then a frame of 16 ms
//   buy kind           chicken, pig, parrot, monkey, cat or dog, then a frame
//   bonus type ms      applies the bonus, timed for ms when ms > 0, then a frame
//   ship type count    ships count shippable animals of the pet type, then a frame
//   sell type count    count units of the product type leave the depot and the truck ships them (when it is
//                      at home), then a frame; the note tells the income
//   order type count … the airplane flies off with count units of each product type the level lets it bring
//                      and the level pays for them (when the plane is ready and the coins suffice), then a
//                      frame
//   spawn task type    drops a predator of the type for the task, then a frame
//   pause, resume      pauses or resumes the level, then a frame
//   shop house type n  the current profile's shop lets houses of the type go up to level n (before `level`,
//                      as the shop screen would)
//   shop id n          the shop's level n of the service "car", "depot" or "well"
//   take [name]        a press on the oldest product (of the name, e.g. egg) on the ground, then a frame
//   press house i      a press on the level's house i (in the level's order), then a frame
//   press upgrade house i, press upgrade truck|depot|well
//                      a press on the upgrade button of the house or the service, then a frame
//   press well         a press on the well, then a frame
//   leave              saves the level and destroys its view and window
//   reenter            builds them again, restoring the level
//   quit               ends the script
class CFarmScript
{
public:
    explicit CFarmScript(CFarmHarness& harness) : m_Harness(harness) {}

    // Answers false after a line on `errors` naming the first bad line.
    bool Play(std::istream& script, std::ostream& errors);

private:
    bool Run(std::vector<std::string> words);
    void Sell(CLevelView& view, int type, int count);
    bool Order(CLevelView& view, const std::vector<std::string>& words);
    void Input(const std::string& text);
    bool Shop(const std::vector<std::string>& words);
    void Take(CLevelView& view, const std::vector<std::string>& words);
    bool Press(CLevelView& view, const std::vector<std::string>& words);
    // A press at the scene point, told as the screen point it is on.
    void PressAt(CLevelView& view, const vx::core::CVector2& point, const std::string& what);

    CFarmHarness& m_Harness;
    int m_Level = 0;
};

} // namespace game::test
