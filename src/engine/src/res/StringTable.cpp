/*
 * Turns XML string lists into packed tables and serializes those tables. The XML callbacks gather
 * UTF-8 strings by id, then the strings are converted to 16-bit units or 32-bit code points, and
 * one template packs either form into a single block. The block starts with the byte length of the
 * text area, followed by the zero-terminated strings; the offsets by id are kept beside it.
 */
#include "vx/res/StringTable.h"

#include "vx/misc/String.h"
#include "vx/misc/TextConversion.h"
#include "vx/misc/XmlReader.h"
#include "vx/misc/ByteView.h"
#include "vx/res/DecimalText.h"

#include <cstring>
#include <string_view>

namespace vx::res
{
namespace
{

constexpr int32_t s_NoId = -1;

// The strings of one reading, kept as UTF-8 until the packing converts them.
struct STableReading
{
    // The id waiting for its text: OnAttribute sets it and OnText uses it up.
    int32_t currentId = s_NoId;
    std::map<int32_t, std::string> strings;

    static bool OnAttribute(void* context, misc::XmlElement*, int, misc::XmlSlice name, misc::XmlSlice value,
                            bool)
    {
        // Only the attribute name is tested, so an id counts on whatever element carries it.
        if (name.View() != "id")
            return true;
        auto& reading = *static_cast<STableReading*>(context);
        // An id record holds 87 characters; a longer value could name another string once cut.
        if (value.length >= IdString::Capacity())
        {
            detail::ReportTooLong(value.View(), {}, IdString::Capacity());
            // Dropping the id makes OnText skip this string, while the rest of the document is
            // still read.
            reading.currentId = s_NoId;
            return true;
        }
        reading.currentId = ParseDecimalInt32(value.View());
        return true;
    }

    static bool OnText(void* context, misc::XmlElement* stack, int depth, bool)
    {
        auto& reading = *static_cast<STableReading*>(context);
        if (reading.currentId == s_NoId)
            return true;
        // A repeated id overwrites the earlier string, so the last one wins.
        reading.strings[reading.currentId] = std::string(stack[depth].Text());
        // Cleared so that a later text without an id of its own is not stored under this one.
        reading.currentId = s_NoId;
        return true;
    }
};

template <typename Text> void Pack(CStringTable& out, const std::map<int32_t, Text>& strings)
{
    using Unit = typename Text::value_type;
    out = CStringTable();
    if (strings.empty())
        return;

    uint32_t units = 0;
    for (const auto& [id, text] : strings)
    {
        // Offsets count units, not bytes, from the start of the text area. With "ab" under 1 and
        // "c" under 2 they are 0 and 3, and units ends at 5; in 16-bit units that makes areaBytes
        // 10 and size 14.
        out.offsets[id] = units;
        units += static_cast<uint32_t>(text.size()) + 1;
    }
    const uint32_t areaBytes = units * static_cast<uint32_t>(sizeof(Unit));
    out.size = 4 + areaBytes;
    out.data = std::make_unique<uint8_t[]>(out.size); // zero-filled: every terminator is in place
    misc::WriteLeU32(out.data.get(), areaBytes);
    for (const auto& [id, text] : strings)
        std::memcpy(out.data.get() + 4 + out.offsets[id] * sizeof(Unit), text.data(),
                    text.size() * sizeof(Unit));
}

std::u32string Utf8ToCodePoints(std::string_view text)
{
    // A code point takes at least one UTF-8 byte, so the byte length bounds the count; the resize
    // then trims the buffer to what was decoded.
    std::u32string points(text.size() + 1, U'\0');
    points.resize(misc::DecodeUtf8(text, points.data(), points.size()));
    return points;
}

} // namespace

bool ParseStringTable(CStringTable& out, const char* xml, size_t size, bool packed)
{
    STableReading reading;
    // A failed parse returns before any packing, so out keeps its former content.
    if (!misc::ParseXml(xml, size, &reading, nullptr, &STableReading::OnAttribute, nullptr, nullptr,
                        &STableReading::OnText))
        return false;

    if (packed)
    {
        std::map<int32_t, std::u32string> points;
        for (const auto& [id, text] : reading.strings)
            points[id] = Utf8ToCodePoints(text);
        PackStringTable(out, points);
    }
    else
    {
        std::map<int32_t, std::u16string> wide;
        for (const auto& [id, text] : reading.strings)
            wide[id] = misc::Utf8ToWide(text);
        PackStringTable16(out, wide);
    }
    return true;
}

void PackStringTable16(CStringTable& out, const std::map<int32_t, std::u16string>& strings)
{
    Pack(out, strings);
}

void PackStringTable(CStringTable& out, const std::map<int32_t, std::u32string>& strings)
{
    Pack(out, strings);
}

std::vector<uint8_t> WritePackedStringTable(const CStringTable& table)
{
    // An empty table still gets its four length bytes, which are zero here.
    std::vector<uint8_t> block(4);
    if (table.data)
        block.assign(table.data.get(), table.data.get() + table.size);
    // The id and offset pairs follow the text block, 8 bytes each, so a reader finds them at 4
    // plus the length stored in front.
    for (const auto& [id, offset] : table.offsets)
    {
        const size_t at = block.size();
        block.resize(at + 8);
        misc::WriteLeU32(block.data() + at, static_cast<uint32_t>(id));
        misc::WriteLeU32(block.data() + at + 4, offset);
    }
    return block;
}

} // namespace vx::res
