#pragma once

#include "vx/misc/String.h"

#include <cstdint>
#include <vector>

namespace vx::res
{

// The multi-language container of a prebuilt "Strings.2" asset: u32 K, then K entries of 104 bytes
// {language id record (96), u32 offset of the table block from the container's start, u32 its size},
// then the table blocks in entry order without gaps.
class CStringsContainer
{
public:
    static constexpr uint32_t HeaderSize = 4;
    static constexpr uint32_t EntrySize = 104;
    static constexpr uint32_t LanguageOffset = 0;
    static constexpr uint32_t TableOffsetOffset = 96;
    static constexpr uint32_t TableSizeOffset = 100;
    static_assert(IdString::RecordSize == TableOffsetOffset, "the language record fills the entry's head");

    struct STable
    {
        IdString language;
        const uint8_t* data = nullptr; // inside the container
        uint32_t size = 0;
    };

    enum class EResult
    {
        Ok,
        Empty,     // K = 0: no table to choose
        Malformed, // logged at level 3 with the asset id
    };

    // Checks every entry: the table area, the language records and each block inside the container.
    EResult Read(const uint8_t* data, uint32_t size, const IdString& assetId);

    // The first table of `language` in container order, else the first table; null before a good Read.
    const STable* Choose(const IdString& language) const;
    const std::vector<STable>& Tables() const { return m_Tables; }

    // A container of packed table blocks (each as WritePackedStringTable gives it).
    static std::vector<uint8_t> Write(const std::vector<std::pair<IdString, std::vector<uint8_t>>>& tables);

private:
    std::vector<STable> m_Tables;
};

} // namespace vx::res
