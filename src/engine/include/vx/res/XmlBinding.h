#pragma once

#include "vx/misc/PathString.h"
#include "vx/misc/String.h"
#include "vx/res/ResultCodes.h"
#include "vx/res/XmlSelfLoadedData.h"

#include <string_view>

namespace vx::res
{

// Binds the first element named rootName onto root and its children onto the objects the handlers make;
// with an empty rootName the document's root element is offered to root as a child. 0 when the document
// was read to its end (also when it holds no such element: nothing is bound); ResRefused for empty data,
// malformed XML, or a reading stopped by a handler. Objects keep what they received either way.
Result LoadXmlObject(CXmlSelfLoadedData& root, const IdString& rootName, std::string_view xml);

// The attribute value as an identifier; a value of 88 characters or more is logged (category "xml") and
// gives the empty identifier, since a shortened one could name another asset.
IdString ReadIdAttribute(std::string_view value);

// The one test for prebuilt data: the name begins with "_b_" at its very start.
bool HasBinDumpPrefix(std::string_view name);
bool HasBinDumpPrefix(std::u16string_view name);

// True when the whole path begins with "_b_".
inline bool IsBinDumpName(const CPathString& path)
{
    return HasBinDumpPrefix(std::u16string_view(path.Text()));
}

} // namespace vx::res
