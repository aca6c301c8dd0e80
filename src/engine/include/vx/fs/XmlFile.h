#pragma once

#include "vx/misc/PathString.h"

namespace vx::misc
{
class CXmlWriter;
}

namespace vx::fs
{

// Saves the writer's text to the path with SaveFileAtomically; logs under "xmlwriter".
bool SaveXmlFile(const misc::CXmlWriter& writer, const CPathString& path);

} // namespace vx::fs
