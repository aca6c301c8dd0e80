#pragma once

namespace vx::gui
{
class CWindow;
}

namespace game
{

// How one screen opens another without including it: the application installs an opener per screen at
// start-up and takes them away at its end; a screen asks for the next one by its kind.
class CScreenOpeners
{
public:
    enum class EScreen
    {
        Level,    // the window of one farm level; the argument is the level's number
        Map,      // the map, from which the levels are played; no argument
        Roulette, // the roulette; the argument is 1 when it darkens its parent, 0 when not
        Options,  // the options dialog; the argument is 1 over a running level, else 0
        Credits,  // the credits; no argument
        Awards,   // the awards window at the first complete award not yet shown; no argument
        Profiles, // the profile window; no argument
        Comics,   // the comics that open the map the first time; no argument
        Count
    };
    // Opens the screen over the parent window with the screen's own argument.
    using Opener = void (*)(vx::gui::CWindow& parent, int argument);

    // Null takes the screen's opener away.
    static void Install(EScreen screen, Opener opener);
    // Takes every opener away.
    static void UninstallAll();
    // False, with a line, when the screen has no opener.
    static bool Open(EScreen screen, vx::gui::CWindow& parent, int argument);
};

} // namespace game
