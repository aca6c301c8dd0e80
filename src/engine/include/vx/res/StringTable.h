#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vx::res
{

// A packed string table: the block {u32 N, N bytes of strings, each followed by a 0 unit, in ascending id
// order} and the id -> offset map, offsets counted in units from the start of the string area. Units are
// UTF-16 (16-bit packing) or code points (32-bit packing).
struct CStringTable
{
    std::unique_ptr<uint8_t[]> data; // null when the table holds no string
    uint32_t size = 0;
    std::map<int32_t, uint32_t> offsets;
};

// Reads a UTF-8 string-table XML: every element with an "id" attribute defines the string of that
// decimal id from the next element text (-1 defines nothing; a later definition replaces an earlier one).
// `packed` false packs 16-bit units, true 32-bit ones. False, with `out` untouched, for malformed XML.
bool ParseStringTable(CStringTable& out, const char* xml, size_t size, bool packed);

void PackStringTable16(CStringTable& out, const std::map<int32_t, std::u16string>& strings);
void PackStringTable(CStringTable& out, const std::map<int32_t, std::u32string>& strings);

// The form a package stores: the block followed by the index pairs {u32 id, u32 offset} in ascending id
// order. An empty table gives a block with N = 0 and no pair.
std::vector<uint8_t> WritePackedStringTable(const CStringTable& table);

} // namespace vx::res
