/*
 * Command line front end of the GUI check: reads the options and manifests, runs the check once
 * over all of them, and prints the findings and a summary. The exit code is 0 for a pass, 1 for
 * findings that count, 2 for wrong usage.
 */
#include "GuiLint.h"

#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>

namespace
{

int Usage()
{
    std::fprintf(stderr, "usage: vxguilint [--werror] [--extra-kinds a,b] <manifest.xml>...\n"
                         "Checks each Gui asset of the manifests against the GUI vocabulary and their assets.\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    vx::tools::guilint::CGuiLint lint;
    bool werror = false;
    int manifests = 0;
    for (int i = 1; i < argc; ++i)
    {
        const std::string_view argument = argv[i];
        if (argument == "--werror")
        {
            werror = true;
        }
        else if (argument == "--extra-kinds" && i + 1 < argc)
        {
            // The list is split at commas, so "a,b" registers "a" and "b". When the option comes
            // last without a value, the next branch answers with the usage text.
            std::istringstream kinds(argv[++i]);
            for (std::string kind; std::getline(kinds, kind, ',');)
                lint.AddExtraKind(kind);
        }
        else if (argument.starts_with("--"))
        {
            return Usage();
        }
        else
        {
            // The result can be ignored: a failure is kept as a finding.
            lint.AddManifest(argv[i]);
            ++manifests;
        }
    }
    if (manifests == 0)
        return Usage();
    lint.Run();
    for (const vx::tools::guilint::SFinding& finding : lint.Findings())
        std::printf("%s\n", vx::tools::guilint::FormatFinding(finding).c_str());
    std::printf("%zu errors, %zu warnings\n", lint.CountErrors(), lint.CountWarnings());
    return lint.CountErrors() > 0 || (werror && lint.CountWarnings() > 0) ? 1 : 0;
}
