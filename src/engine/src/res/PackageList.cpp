/*
 * Cuts a space-separated list of package ids into IdStrings, logging and dropping a piece too long
 * for one.
 */
#include "vx/res/PackageList.h"

#include "vx/res/ResourceNames.h"

#include <algorithm>

namespace vx::res
{

std::vector<IdString> SplitPackageList(std::string_view packageList, bool keepEmpty)
{
    std::vector<IdString> ids;
    size_t start = 0;
    // The <= admits the empty piece after a trailing space: with keepEmpty, "a " gives "a" and "".
    while (start <= packageList.size())
    {
        const size_t space = std::min(packageList.find(' ', start), packageList.size());
        const std::string_view piece = packageList.substr(start, space - start);
        start = space + 1;
        if (piece.size() >= IdString::Capacity())
        {
            detail::ReportTooLong(ResLog, piece, IdString::Capacity());
            continue;
        }
        if (!piece.empty() || keepEmpty)
            ids.emplace_back(piece);
    }
    return ids;
}

} // namespace vx::res
