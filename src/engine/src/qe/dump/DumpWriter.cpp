/*
 * Builds a dump from chunks that are joined at the end. Stage hands out zero-filled bytes that
 * stay writable until FlushChunk copies them into a chunk and empties the stage. Sizes known only
 * later are patched through the reference FlushChunk returned, so patching has to come before Join
 * clears the chunks.
 */
#include "qe/dump/DumpWriter.h"

#include "qe/dump/LevelLayout.h"
#include "vx/misc/Assert.h"
#include "vx/misc/LittleEndian.h"

#include <algorithm>

namespace qe
{

bool CDumpChunk::PatchU32(size_t offset, uint32_t value)
{
    const bool inside = offset <= m_Bytes.size() && m_Bytes.size() - offset >= 4;
    VX_ASSERT(inside);
    if (inside)
        vx::misc::WriteLeU32(m_Bytes.data() + offset, value);
    return inside;
}

CDumpWriter::CDumpWriter() : m_Stage(StageSize, 0) {}

uint8_t* CDumpWriter::Stage(size_t count)
{
    if (count > StageSize - m_Position)
        return nullptr;
    uint8_t* const out = m_Stage.data() + m_Position;
    m_Position += count;
    return out;
}

CDumpChunk& CDumpWriter::FlushChunk()
{
    const auto used = m_Stage.begin() + static_cast<std::ptrdiff_t>(m_Position);
    CDumpChunk& chunk = m_Chunks.emplace_back(std::vector<uint8_t>(m_Stage.begin(), used));
    // Only the used bytes need zeroing again; the level compiler relies on those zeros for its
    // label padding.
    std::fill(m_Stage.begin(), used, 0);
    m_Total += m_Position;
    m_Position = 0;
    return chunk;
}

std::vector<uint8_t> CDumpWriter::Join()
{
    std::vector<uint8_t> joined;
    joined.reserve(m_Total);
    for (const CDumpChunk& chunk : m_Chunks)
        joined.insert(joined.end(), chunk.Bytes().begin(), chunk.Bytes().end());
    m_Chunks.clear();
    m_Total = 0;
    return joined;
}

std::vector<uint8_t> CDumpWriter::Finish()
{
    std::vector<uint8_t> joined = Join();
    // The stored length counts the header too.
    if (joined.size() >= layout::section::HeaderSize)
        vx::misc::WriteLeU32(joined.data() + layout::section::Length, static_cast<uint32_t>(joined.size()));
    return joined;
}

} // namespace qe
