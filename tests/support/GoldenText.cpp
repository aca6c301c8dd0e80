/*
 * Checks text against a stored file under the golden folder. In update mode the text is written
 * there and the check succeeds without comparing; otherwise a missing or different golden fails,
 * and a difference also leaves the actual text on disk for inspection.
 */
#include "GoldenText.h"

#include "GoldenFiles.h"
#include "TextFiles.h"

#include <algorithm>

namespace vx::test
{
namespace
{

// 1-based number of the first line where the texts differ.
size_t FirstDifferentLine(const std::string& a, const std::string& b)
{
    const auto mismatch = std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first;
    return 1 + static_cast<size_t>(std::count(a.begin(), mismatch, '\n'));
}

} // namespace

::testing::AssertionResult MatchesGoldenText(const std::string& name, const std::string& text)
{
    const std::filesystem::path golden = GoldenFolder() / name;
    if (UpdatingGoldens())
    {
        std::filesystem::create_directories(golden.parent_path());
        WriteTextFile(golden, text);
        return ::testing::AssertionSuccess() << "golden written";
    }
    if (!std::filesystem::is_regular_file(golden))
        return ::testing::AssertionFailure() << "no golden " << golden << "; run with VX_UPDATE_GOLDENS=1";
    const std::string expected = ReadTextFile(golden);
    if (expected == text)
        return ::testing::AssertionSuccess();
    // Dropping the golden's folders puts the output directly in the working folder, so no
    // directory has to be created.
    const std::filesystem::path actual = golden.filename().string() + ".actual";
    WriteTextFile(actual, text);
    return ::testing::AssertionFailure() << "differs from " << golden << " from line "
                                         << FirstDifferentLine(expected, text) << "; written " << actual;
}

} // namespace vx::test
