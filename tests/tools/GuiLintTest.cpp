/*
 * Runs the GUI linter over a fixture folder with seeded mistakes and over the game's own data, and
 * compares what it reports. A test adds manifests, calls Run and then reads the findings and the
 * two counters; extra widget kinds are added before that. Findings turns the results into sorted
 * text lines, so the comparison does not depend on the order in which the linter meets the
 * mistakes. The last test skips the linter and checks the vocabulary of widget kinds through
 * FindKind.
 */
#include "vxguilint/GuiLint.h"
#include "vxguilint/GuiVocabulary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vx::test
{
namespace
{

using tools::guilint::CGuiLint;

// The findings with the fixture folder left out of the file names, sorted.
std::vector<std::string> Findings(const CGuiLint& lint, const std::string& folder)
{
    std::vector<std::string> lines;
    // Taken by value, because the file name is shortened below and the linter's own findings must
    // stay as they are.
    for (tools::guilint::SFinding finding : lint.Findings())
    {
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test. An empty folder matches too and removes nothing.
        if (finding.file.rfind(folder, 0) == 0)
            finding.file = finding.file.substr(folder.size());
        lines.push_back(tools::guilint::FormatFinding(finding));
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

TEST(toolsGuiLint, EachSeededMistakeIsFoundOnceAtItsElement)
{
    // The closing slash matters: it is cut off with the folder, so that the names come out as
    // "gui.xml" and not "/gui.xml".
    const std::string folder = VXGUILINT_FIXTURES "/broken/";
    CGuiLint lint;
    ASSERT_TRUE(lint.AddManifest(folder + "manifest.xml"));
    lint.Run();
    const std::string dialog = "GUI/gui_group[dialogs]/window[sample_dialog]";
    std::vector<std::string> expected = {
        "bad.xml: : error: the XML text cannot be parsed",
        "gui.xml: : error: no \"GUITemplates\" element in either file",
        "templates.xml: GUITemplates/window_template[dialog]: warning: duplicate template id 'dialog'",
        "templates.xml: GUITemplates/label_template[title]: error: font 'missing_font': no such asset in the "
        "manifests",
        "templates.xml: GUITemplates/button_template[push]: error: states_mask 'xyz': none of the state letters "
        "n, o, p, d: the button uses \"nopd\"",
        "templates.xml: GUITemplates/button_template[blank]: error: states_mask '': none of the state letters "
        "n, o, p, d: the button uses \"nopd\"",
        "templates.xml: GUITemplates/button_template[typo]: error: states_mask 'nopx': state letters are n, o, p "
        "and d",
        "templates.xml: GUITemplates/button_template[strip25]: error: states_mask 'nopdnopdnopdnopdnopdnopdn': "
        "longer than 24 letters: the button cuts it",
        "templates.xml: GUITemplates/edit_template[entry]: warning: no text colour: the text is invisible",
        "gui.xml: " + dialog + ": error: x '10px': not a number",
        "gui.xml: " + dialog + "/label_widget[title]: error: color '$ff0000': not a colour (\"#a r g b\" or an "
                               "ARGB integer)",
        "gui.xml: " + dialog + "/label_widget[title]: error: label_template 'heading' names no template",
        "gui.xml: " + dialog + "/image_widget[wheat]: error: image 'missing_image': no such asset in the manifests",
        "gui.xml: " + dialog + "/image_widget[wheat]: error: stretch_type 'huge': not a stretch type",
        "gui.xml: " + dialog + "/tab_widget[tabs]: error: tab_widget without \"tabs\"",
        // A clip button names its template with "template".
        "gui.xml: " + dialog + "/clip_button_widget[lost]: error: template 'gone' names no template",
        "gui.xml: " + dialog + "/image_widgte[typo]: warning: 'image_widgte' is no widget kind, layout or data "
                               "element",
        "gui.xml: " + dialog + "/box_widget[framed]: error: \"insets\" is a plain child only: wrap it in "
                               "<named_object name=\"insets\">",
        "gui.xml: " + dialog + "/box_widget[" + std::string(88, 'w') +
            "]: error: the id is longer than 87 characters",
        "gui.xml: " + dialog + ": warning: duplicate element id 'sample_dialog'",
    };
    // Sorted the same way as the result of Findings, so the list above can stay grouped by topic.
    std::sort(expected.begin(), expected.end());
    // Comparing the whole lists also catches an extra finding or one reported twice, not just a
    // missing one.
    EXPECT_EQ(Findings(lint, folder), expected);
    // The 20 expected lines split into 16 errors and 4 warnings: the duplicate template id, the
    // missing text colour, the unknown element and the duplicate element id. A new mistake in the
    // fixture changes the list and one of these counts.
    EXPECT_EQ(lint.CountErrors(), 16u);
    EXPECT_EQ(lint.CountWarnings(), 4u);
}

TEST(toolsGuiLint, TheGamesGuiDataIsClean)
{
    CGuiLint lint;
    ASSERT_TRUE(lint.AddManifest(VX_DATA_DIR "/main_package/manifest.xml"));
    // The level window's pictures come with the farm's package, loaded while the window lives.
    ASSERT_TRUE(lint.AddManifest(VX_DATA_DIR "/game/manifest.xml"));
    lint.Run();
    // With an empty folder the file names are kept whole, so a failure shows which data file is at
    // fault.
    EXPECT_EQ(Findings(lint, ""), std::vector<std::string>());
}

TEST(toolsGuiLint, GameKindsAreAdmittedWhenNamed)
{
    const std::string folder = VXGUILINT_FIXTURES "/broken/";
    CGuiLint lint;
    // Admitting the misspelt element as a kind removes its warning, so the same fixture gives
    // three warnings instead of four.
    lint.AddExtraKind("image_widgte");
    ASSERT_TRUE(lint.AddManifest(folder + "manifest.xml"));
    lint.Run();
    EXPECT_EQ(lint.CountWarnings(), 3u);
    CGuiLint missing;
    EXPECT_FALSE(missing.AddManifest(folder + "absent.xml"));
    // A manifest that cannot be loaded counts as an error at once, without a call to Run.
    EXPECT_EQ(missing.CountErrors(), 1u);
}

TEST(toolsGuiLint, AGameKindThatExtendsAnEngineKindKnowsTheEngineKindsKeysAndItsOwn)
{
    using tools::guilint::FindKind;
    using tools::guilint::SKind;
    const struct
    {
        const char* m_Kind;
        const char* m_Base;
        const char* m_OwnKey;
    } cases[] = {
        {"label_ext_widget", "label_widget", "shadow_color"},
        {"button_ext_widget", "button_widget", "normal_effect"},
        {"image_ext_widget", "image_widget", "clip_rect"},
    };
    const auto has = [](const SKind& kind, std::string_view key)
    {
        return std::any_of(kind.elementKeys.begin(), kind.elementKeys.end(),
                           [&](const tools::guilint::SKey& known) { return known.name == key; });
    };
    for (const auto& c : cases)
    {
        const SKind* kind = FindKind(c.m_Kind);
        const SKind* base = FindKind(c.m_Base);
        // These stop the test before the pointers are used, since FindKind is expected to return
        // null for an unknown kind.
        ASSERT_NE(kind, nullptr) << c.m_Kind;
        ASSERT_NE(base, nullptr) << c.m_Base;
        EXPECT_EQ(kind->templateElement, base->templateElement) << c.m_Kind;
        for (const tools::guilint::SKey& key : base->elementKeys)
            EXPECT_TRUE(has(*kind, key.name)) << c.m_Kind << " " << key.name;
        EXPECT_TRUE(has(*kind, c.m_OwnKey)) << c.m_Kind;
        // The base must lack the key; otherwise the check above would pass on an inherited key and
        // prove nothing about the extension.
        EXPECT_FALSE(has(*base, c.m_OwnKey)) << c.m_Base;
    }
}

} // namespace
} // namespace vx::test
