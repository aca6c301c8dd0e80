#pragma once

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
//   step ms xN         N such frames
//   down x y, move x y a press or a hover at the screen point, then a frame of 16 ms
//   buy kind           chicken, pig, parrot, monkey, cat or dog, then a frame
//   bonus type ms      applies the bonus, timed for ms when ms > 0, then a frame
//   ship type count    ships count shippable animals of the pet type, then a frame
//   sell type count    count units of the product type leave the depot and the truck ships them (when it is
//                      at home), then a frame
//   order type count … the airplane flies off with count units of each product type the level lets it bring
//                      and the level pays for them (when the plane is ready and the coins suffice), then a
//                      frame
//   spawn task type    drops a predator of the type for the task, then a frame
//   pause, resume      pauses or resumes the level, then a frame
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
    bool Run(const std::vector<std::string>& words);
    void Sell(CLevelView& view, int type, int count);
    bool Order(CLevelView& view, const std::vector<std::string>& words);
    void Input(const std::string& text);

    CFarmHarness& m_Harness;
    int m_Level = 0;
};

} // namespace game::test
