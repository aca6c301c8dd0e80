#include "vx/misc/PathString.h"

namespace vx
{
namespace
{
constexpr std::u16string_view s_Separators = u"/\\";

bool EndsWithSeparator(std::u16string_view text)
{
    return !text.empty() && s_Separators.find(text.back()) != std::u16string_view::npos;
}
} // namespace

CPathString CPathString::Join(std::u16string_view part) const
{
    // One trailing separator gives way to the "/"; a further one stays ("a//" joins as "a//b"), and
    // the root "/" keeps its separator.
    std::u16string joined = m_Text;
    if (EndsWithSeparator(joined))
        joined.pop_back();
    if (!m_Text.empty())
        joined.push_back(u'/');
    joined.append(part);
    return CPathString(std::move(joined), m_Location);
}

namespace misc
{
CPathString GetFileName(std::u16string_view path)
{
    const size_t separator = path.find_last_of(s_Separators);
    return CPathString(
        std::u16string(separator == std::u16string_view::npos ? path : path.substr(separator + 1)));
}
} // namespace misc

} // namespace vx
