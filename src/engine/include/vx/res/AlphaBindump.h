#pragma once

#include "vx/misc/String.h"

#include <cstdint>
#include <span>

namespace vx::res
{

// Answers of a hit test against the alpha masks.
enum AlphaHit : int
{
    AlphaHitNone = 0, // no mask covers the image
    AlphaHitTransparent = 1,
    AlphaHitOpaque = 2,
};

// Read-only view of an alpha bindump, the run-length masks of one "Alphamasks" asset (little-endian):
// magic 0x02485041 ('A', 'P', 'H', revision 2), entry count N, N entries of 112 bytes sorted by id bytes,
// then the run data. Entry: IdString record (96 bytes), u16 width, u16 height, u32 run offset, u32 run size,
// uniform flag, state of pixel (0, 0), order (1: rows, else columns), 0. A run is a u16: 15 bits of length,
// the top bit set for opaque.
//
// The view never writes into the block, which usually lies in a read-only package mapping.
class CAlphaBindump
{
public:
    static constexpr uint32_t kMagic = 0x02485041;
    static constexpr uint32_t kRevision = 2;
    static constexpr uint32_t kHeaderSize = 8;
    static constexpr uint32_t kEntrySize = 112;
    static constexpr uint32_t kMaxRun = 0x7FFF;

    // Checks magic, entry table, id records and run ranges; a refusal logs the revision line ("res", 3).
    static bool Validate(std::span<const uint8_t> block);

    // Over a validated block.
    explicit CAlphaBindump(std::span<const uint8_t> block) : m_Block(block) {}

    uint32_t GetEntryCount() const;
    // The entry of an id by bisection, or -1.
    int Find(const IdString& id) const;
    // Transparent or opaque at (x, y) of an entry's mask; x and y are not checked against its size, and a
    // point past the last run is transparent.
    AlphaHit HitTest(int entry, uint32_t x, uint32_t y) const;

private:
    IdString GetId(uint32_t entry) const;
    std::span<const uint8_t> GetEntry(uint32_t entry) const;

    std::span<const uint8_t> m_Block;
};

} // namespace vx::res
