/*
 * Turns a target path and a list of dependency paths into the text of one make rule, each
 * dependency on its own continued line.
 */
#include "Depfile.h"

namespace vx::tools
{
namespace
{

std::string Escape(const std::filesystem::path& path)
{
    std::string escaped;
    for (const char c : path.string())
    {
        if (c == ' ' || c == '#' || c == '\\')
            escaped += '\\';
        else if (c == '$')
            escaped += '$';
        escaped += c;
    }
    return escaped;
}

} // namespace

std::string MakeDepfile(const std::filesystem::path& target,
                        const std::vector<std::filesystem::path>& dependencies)
{
    std::string text = Escape(target) + ":";
    for (const std::filesystem::path& dependency : dependencies)
        text += " \\\n  " + Escape(dependency);
    return text + "\n";
}

} // namespace vx::tools
