#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <vector>

namespace qe
{

// A piece of a dump already moved out of the stage. It stays writable, so that a size or count word of a
// piece written before its dependent pieces can be patched in afterwards.
class CDumpChunk
{
public:
    explicit CDumpChunk(std::vector<uint8_t> bytes) : m_Bytes(std::move(bytes)) {}

    // False, with an assertion, for a word that does not lie inside the chunk.
    bool PatchU32(size_t offset, uint32_t value);
    const std::vector<uint8_t>& Bytes() const { return m_Bytes; }

private:
    std::vector<uint8_t> m_Bytes;
};

// Writes a dump through a zero-filled stage of 128 KiB: a compiler stages one piece at a time, flushes it into
// a chunk and, once the pieces that follow are written, patches the piece's sizes from the totals. Each piece
// must fit the stage whole.
class CDumpWriter
{
public:
    static constexpr size_t StageSize = 131072;

    CDumpWriter();

    // count zero bytes of the stage to fill, and the position moves past them; null when the piece would
    // not fit into what is left of the stage.
    uint8_t* Stage(size_t count);
    // Moves what was staged into a new chunk and clears the stage.
    CDumpChunk& FlushChunk();
    // Bytes moved into chunks so far.
    uint64_t GetTotal() const { return m_Total; }

    // Every chunk in order, joined into one buffer; the writer is then empty.
    std::vector<uint8_t> Join();
    // Join, with the total length in the buffer's second 32-bit word (the length word of a level section).
    std::vector<uint8_t> Finish();

private:
    std::list<CDumpChunk> m_Chunks;
    uint64_t m_Total = 0;
    std::vector<uint8_t> m_Stage;
    size_t m_Position = 0;
};

} // namespace qe
