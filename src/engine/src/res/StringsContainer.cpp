/*
 * Reads and writes a container that holds one string table block per language. A table count comes
 * first, then fixed-size entries with language, offset and size, then the blocks themselves. Read
 * checks the entries against the container size and keeps pointers into the caller's buffer, and
 * Choose picks among them.
 */
#include "vx/res/StringsContainer.h"

#include "vx/misc/ByteView.h"
#include "vx/misc/Log.h"
#include "vx/res/IdRecord.h"
#include "vx/res/ResourceNames.h"

namespace vx::res
{
namespace
{

CStringsContainer::EResult ReportMalformed(const IdString& assetId, const char* what)
{
    VX_LOG(ResLog, misc::LogError, "Strings container of asset '%s' is malformed: %s", assetId.CStr(), what);
    return CStringsContainer::EResult::Malformed;
}

} // namespace

CStringsContainer::EResult CStringsContainer::Read(const uint8_t* data, uint32_t size,
                                                   const IdString& assetId)
{
    // Cleared first, so an empty or malformed container leaves no tables of an earlier reading.
    m_Tables.clear();
    if (!data || size < HeaderSize)
        return ReportMalformed(assetId, "no table count");
    const misc::CByteView view(data, size);
    const uint64_t count = view.U32(0);
    if (count == 0)
        return EResult::Empty;
    // The 64-bit count keeps the product from wrapping, and the test runs before the vector is
    // sized by a number taken from the data.
    if (HeaderSize + count * EntrySize > size)
        return ReportMalformed(assetId, "table entries outside the container");

    std::vector<STable> tables(count);
    for (uint64_t k = 0; k < count; ++k)
    {
        const uint64_t entry = HeaderSize + k * EntrySize;
        STable& table = tables[k];
        if (!ReadIdRecord(view, entry + LanguageOffset, table.language))
            return ReportMalformed(assetId, "bad language record");
        const uint64_t offset = view.U32(entry + TableOffsetOffset);
        table.size = view.U32(entry + TableSizeOffset);
        if (offset + table.size > size)
            return ReportMalformed(assetId, "table block outside the container");
        // Not a copy: the buffer must outlive the tables.
        table.data = data + offset;
    }
    // Stored only once every entry has passed, so a bad entry never leaves a partial list.
    m_Tables = std::move(tables);
    return EResult::Ok;
}

const CStringsContainer::STable* CStringsContainer::Choose(const IdString& language) const
{
    for (const STable& table : m_Tables)
    {
        if (table.language == language)
            return &table;
    }
    // Without an exact match the first table serves as the default, which makes the order given to
    // Write matter.
    return m_Tables.empty() ? nullptr : &m_Tables.front();
}

std::vector<uint8_t>
CStringsContainer::Write(const std::vector<std::pair<IdString, std::vector<uint8_t>>>& tables)
{
    const size_t tableArea = HeaderSize + tables.size() * EntrySize;
    std::vector<uint8_t> out(tableArea);
    misc::WriteLeU32(out.data(), static_cast<uint32_t>(tables.size()));
    for (size_t k = 0; k < tables.size(); ++k)
    {
        const auto& [language, block] = tables[k];
        // Computed anew in each round, because the insert below may move the buffer.
        uint8_t* entry = out.data() + HeaderSize + k * EntrySize;
        WriteIdRecord(language, entry + LanguageOffset);
        // The current end is where this block will go: blocks of 10 and 5 bytes get the offsets
        // tableArea and tableArea + 10.
        misc::WriteLeU32(entry + TableOffsetOffset, static_cast<uint32_t>(out.size()));
        misc::WriteLeU32(entry + TableSizeOffset, static_cast<uint32_t>(block.size()));
        out.insert(out.end(), block.begin(), block.end());
    }
    return out;
}

} // namespace vx::res
