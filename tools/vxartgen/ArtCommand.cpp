/*
 * Maps the first command-line word to a function that writes picture or video files. RunArtCommand
 * looks the word up in s_Commands, checks how many arguments follow it, and runs the row's
 * function on those arguments. The functions report by string: empty means success, other text is
 * the error, which RunArtCommand prefixes with the command's name and turns into exit code 1. They
 * index their arguments without checking, so they rely on the count in their table row. Commands
 * that write several pictures stop at the first error and do not undo the earlier writes.
 */
#include "ArtCommand.h"

#include "AwardArt.h"
#include "Bird.h"
#include "BonusArt.h"
#include "BranchArt.h"
#include "Butterfly.h"
#include "Canvas.h"
#include "ComicsArt.h"
#include "ControlArt.h"
#include "Cursors.h"
#include "FarmArt.h"
#include "MapArt.h"
#include "Glow.h"
#include "GuiArt.h"
#include "LoadingArt.h"
#include "Meadow.h"
#include "PngFile.h"
#include "ShopArt.h"
#include "RouletteArt.h"
#include "SignBoard.h"
#include "SampleVideo.h"
#include "SceneArt.h"
#include "Star.h"
#include "WidgetArt.h"
#include "Windmill.h"

#include <functional>
#include <iterator>

namespace vx::tools::art
{
namespace
{

using Args = std::vector<std::string>;

std::string Background(const Args& args)
{
    // The size comes from the meadow's own constants, so the picture follows any change to them.
    const CCanvas canvas(MeadowWidth, MeadowHeight, true);
    DrawMeadow(canvas.Context());
    return WritePng(canvas.Surface(), args[0]);
}

std::string WindmillCommand(const Args& args)
{
    // The arguments are the frame table to read, then the png and the anim.xml to write. Windmill,
    // bird and butterfly share WriteFrameTableStrip and differ in the frame limit, the strip
    // description and the drawing callback they pass.
    return WriteFrameTableStrip(args[0], WindmillMaxFrames, WindmillStrip, DrawWindmillFrame, args[1], args[2]);
}

std::string BirdCommand(const Args& args)
{
    return WriteFrameTableStrip(args[0], BirdMaxFrames, BirdStrip, DrawBirdFrame, args[1], args[2]);
}

std::string GlowCommand(const Args& args)
{
    return WriteGlow(args[0]);
}

std::string ButterflyCommand(const Args& args)
{
    return WriteFrameTableStrip(args[0], ButterflyMaxFrames, ButterflyStrip, DrawButterflyFrame, args[1], args[2]);
}

std::string PollenCommand(const Args& args)
{
    return WritePollen(args[0]);
}

std::string SignBoardCommand(const Args& args)
{
    return WriteSignBoard(args[0]);
}

std::string CursorsCommand(const Args& args)
{
    return WriteCursors(args[0]);
}

std::string SceneCommand(const Args& args)
{
    // Door, knob, key, mask and close-up, in the order of the usage text. The five are plain
    // strings, so a swapped pair would still compile.
    return WriteSceneArt(args[0], args[1], args[2], args[3], args[4]);
}

std::string StarCommand(const Args& args)
{
    return WriteStar(args[0]);
}

std::string VideoCommand(const Args& args)
{
    return WriteSampleVideo(args[0]);
}

// The GUI pictures in the order of their arguments.
using WritePicture = std::string (*)(const std::string& pngPath);
// Entry i writes to argument i, so this order must match the "gui" usage text in s_Commands. The
// argument count follows the array by itself, but the text does not: a picture inserted in the
// middle shifts the paths of those after it, and its name must go to the same place in the text.
constexpr WritePicture s_GuiPictures[] = {
    &WriteGuiPanel,     &WriteGuiToolTip, &WriteGuiWheat,     &WriteGuiGrid,      &WriteGuiListBack,
    &WriteGuiComboBack, &WriteGuiTabBack, &WriteGuiEditBack,  &WriteGuiEditCaret, &WriteGuiFrame,
    &WriteGuiAnimals,   &WriteGuiFarmMap, &WriteGuiRoundMask,
    &WriteGuiButton,
    &WriteGuiComboButton, &WriteGuiTabButton, &WriteGuiScrollBack, &WriteGuiScrollThumb,
    &WriteGuiCheckBox, &WriteGuiCheckMark, &WriteGuiCheckBoxGray, &WriteGuiCheckMarkGray,
    &WriteGuiSliderTrack, &WriteGuiSliderThumb, &WriteGuiProgressFrame, &WriteGuiProgressFill,
    &WriteGuiScrollUp, &WriteGuiScrollDown,
    // The level screen's bonuses.
    &WriteBonusCar, &WriteBonusGround, &WriteBonusBear, &WriteBonusMeet, &WriteBonusHouse, &WriteBonusAnimal,
    &WriteBonusHighlight,
};

// The roulette's pictures in the order of their arguments.
constexpr WritePicture s_RoulettePictures[] = {&WriteRouletteStars, &WriteRouletteToken, &WriteRouletteBlank};

std::string RouletteCommand(const Args& args)
{
    // Indexing args by the array's size is in range because the "roulette" row demands exactly
    // std::size(s_RoulettePictures) arguments.
    for (size_t i = 0; i < std::size(s_RoulettePictures); ++i)
    {
        const std::string error = s_RoulettePictures[i](args[i]);
        if (!error.empty())
            return error;
    }
    return {};
}

std::string LoadingCommand(const Args& args)
{
    const std::string error = WriteLoadingCloud(args[0]);
    // The logo is tried after the cloud has succeeded; otherwise the cloud's error is returned.
    return error.empty() ? WriteLogo(args[1]) : error;
}

std::string BranchCommand(const Args& args)
{
    return WriteBranchLogo(args[0]);
}

std::string GuiCommand(const Args& args)
{
    for (size_t i = 0; i < std::size(s_GuiPictures); ++i)
    {
        const std::string error = s_GuiPictures[i](args[i]);
        if (!error.empty())
            return error;
    }
    return {};
}

// The fifteen medals, then the two progress plates.
std::string AwardsCommand(const Args& args)
{
    for (int number = 1; number <= AwardCount; ++number)
    {
        // Awards count from 1 and arguments from 0: award 1 goes to args[0], award 15 to args[14].
        const std::string error = WriteAwardMedal(number, args[static_cast<size_t>(number - 1)]);
        if (!error.empty())
            return error;
    }
    // The plates follow the medals: with 15 awards the back is args[15] and the full one args[16],
    // hence the row's count of AwardCount + 2.
    const std::string error = WriteAwardProgressBack(args[AwardCount]);
    return error.empty() ? WriteAwardProgressFull(args[AwardCount + 1]) : error;
}

std::string AwardsUsage()
{
    std::string usage = "awards";
    // Built in a loop so that the text keeps step with AwardCount: "<award 1 png>" up to "<award
    // 15 png>".
    for (int number = 1; number <= AwardCount; ++number)
        usage += " <award " + std::to_string(number) + " png>";
    return usage + " <progress back png> <progress full png>";
}

std::string FarmCommand(const Args& args)
{
    return WriteFarmArt(args);
}

std::string MapCommand(const Args& args)
{
    // MapPictures() also supplies the row's usage text and argument count, so a picture added to
    // that list changes all three together. The farm and comics rows are built the same way.
    return WritePictures(MapPictures(), args);
}

// The command's name and one png per picture.
std::string PicturesUsage(const char* command, const std::vector<SFarmPicture>& pictures)
{
    std::string usage = command;
    for (const SFarmPicture& picture : pictures)
        usage += std::string(" <") + picture.name + " png>";
    return usage;
}

std::string ComicsCommand(const Args& args)
{
    return WritePictures(ComicsPictures(), args);
}

std::string ShopCommand(const Args& args)
{
    // Takes as many paths as are given. The path is the sole input to WriteShopPicture, so the
    // choice of picture can depend on nothing else passed here.
    for (const std::string& path : args)
    {
        const std::string error = WriteShopPicture(path);
        if (!error.empty())
            return error;
    }
    return {};
}

// One row of the command table: how a subcommand is called, how it is checked and what runs it.
struct SCommand
{
    // Compared whole and case-sensitively with the first argument.
    const char* name;
    std::string usage;
    size_t argumentCount; // with atLeast, the fewest
    // Receives the arguments without the command's name and returns an empty string on success.
    std::function<std::string(const Args&)> run;
    bool atLeast = false;
};

// The rows hold strings and std::function objects, so the table is filled during static
// initialisation, before main. FarmPictures(), MapPictures() and ComicsPictures() therefore run
// that early and must not depend on another source file's globals that are themselves initialised
// at run time.
const SCommand s_Commands[] = {
    {"background", "background <png>", 1, Background},
    {"windmill", "windmill <frames.txt> <png> <anim.xml>", 3, WindmillCommand},
    {"cursors", "cursors <png>", 1, CursorsCommand},
    {"bird", "bird <frames.txt> <png> <anim.xml>", 3, BirdCommand},
    {"glow", "glow <png>", 1, GlowCommand},
    {"pollen", "pollen <png>", 1, PollenCommand},
    {"sign_board", "sign_board <png>", 1, SignBoardCommand},
    {"butterfly_flap", "butterfly_flap <frames.txt> <png> <anim.xml>", 3, ButterflyCommand},
    {"scene", "scene <door.png> <knob.png> <key.png> <mask.png> <closeup.png>", 5, SceneCommand},
    {"video", "video <webm>", 1, VideoCommand},
    {"star", "star <png>", 1, StarCommand},
    {"loading", "loading <cloud png> <logo png>", 2, LoadingCommand},
    {"branch", "branch <png>", 1, BranchCommand},
    {"gui",
     "gui <panel png> <tool-tip png> <wheat png> <grid png> <list back png> <combo back png> <tab back png>"
     " <edit back png> <edit caret png> <frame png> <animals png> <farm map png> <round mask png>"
     " <button png>"
     " <combo button png> <tab button png> <scroll back png> <scroll thumb png>"
     " <check box png> <check mark png> <gray check box png> <gray check mark png> <slider track png>"
     " <slider thumb png> <progress frame png> <progress fill png> <scroll up png> <scroll down png>"
     " <bonus car png> <bonus ground png> <bonus bear png> <bonus meet png> <bonus house png>"
     " <bonus animal png> <bonus highlight png>",
     std::size(s_GuiPictures), GuiCommand},
    {"farm", PicturesUsage("farm", FarmPictures()), FarmPictures().size(), FarmCommand},
    {"map", PicturesUsage("map", MapPictures()), MapPictures().size(), MapCommand},
    {"shop", "shop <png>...", 1, ShopCommand, true},
    {"roulette", "roulette <stars png> <token png> <blank png>", std::size(s_RoulettePictures), RouletteCommand},
    {"awards", AwardsUsage(), AwardCount + 2, AwardsCommand},
    {"comics", PicturesUsage("comics", ComicsPictures()), ComicsPictures().size(), ComicsCommand},
};

std::string Usage()
{
    std::string usage = "usage:";
    for (const SCommand& command : s_Commands)
        usage += "\n  vxartgen " + command.usage;
    return usage;
}

} // namespace

int RunArtCommand(const std::vector<std::string>& args, std::string& error)
{
    for (const SCommand& command : s_Commands)
    {
        // The empty test must come first, as it guards args[0]. Without arguments each row is
        // skipped and control reaches the error at the end.
        if (args.empty() || args[0] != command.name)
            continue;
        // Cannot wrap below zero, since args holds at least the matched name here.
        const size_t given = args.size() - 1;
        // "shop" with three paths passes, as 3 is not below its minimum of 1; "bird" with two
        // arguments fails, as it needs exactly 3.
        if (command.atLeast ? given < command.argumentCount : given != command.argumentCount)
        {
            error = Usage();
            return 2;
        }
        // Dropping the name makes the first path args[0] for the command. The assignment also
        // clears any text the caller had left in error when the command succeeds.
        error = command.run(Args(args.begin() + 1, args.end()));
        if (!error.empty())
            error = std::string(command.name) + ": " + error;
        return error.empty() ? 0 : 1;
    }
    // Reached when no row matched. The empty test is repeated because args[0] does not exist when
    // nothing was given.
    error = (args.empty() ? std::string("no subcommand") : "unknown subcommand '" + args[0] + "'") + "\n" +
            Usage();
    return 2;
}

} // namespace vx::tools::art
