/*
 * Saves an XML writer's text by passing its chunks as byte views, without joining them, to the
 * atomic save; the writer must outlive the call.
 */
#include "vx/fs/XmlFile.h"

#include "vx/fs/SaveFileAtomically.h"
#include "vx/misc/XmlWriter.h"

#include <vector>

namespace vx::fs
{

bool SaveXmlFile(const misc::CXmlWriter& writer, const CPathString& path)
{
    std::vector<std::span<const std::byte>> pieces;
    for (const std::span<const char> chunk : writer.GetChunks())
        pieces.push_back(std::as_bytes(chunk));
    return SaveFileAtomically(path, pieces, "xmlwriter");
}

} // namespace vx::fs
