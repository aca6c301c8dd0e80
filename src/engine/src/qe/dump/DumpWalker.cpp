/*
 * Building blocks for walking a binary dump while checking it: fields are read at given offsets,
 * shown to a visitor if there is one, and refused with a log entry if they break the layout. A
 * dotted path shared by the nested parts tells where in the dump the walk stands, for visitor and
 * log alike.
 */
#include "DumpWalker.h"

#include "qe/QuestNames.h"
#include "qe/dump/LevelLayout.h"
#include "vx/misc/Log.h"
#include "vx/misc/String.h"

#include <cstdarg>
#include <cstdio>

namespace qe
{

namespace L = layout;

// Keeps the length the path had before and appends its own piece: "scene" with name "objects" and
// index 3 becomes "scene.objects[3]". A negative index adds no brackets.
CDumpWalker::CPart::CPart(std::string& path, std::string_view name, int64_t index)
    : m_Path(path), m_Length(path.size())
{
    if (!m_Path.empty())
        m_Path += '.';
    m_Path += name;
    if (index >= 0)
        m_Path += '[' + std::to_string(index) + ']';
}

bool CDumpWalker::Fail(uint64_t offset, std::string_view field, const char* format, ...)
{
    char reason[256];
    // A reason longer than the buffer is cut off, not overrun.
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(reason, sizeof(reason), format, arguments);
    va_end(arguments);
    const CPart part(m_Path, field);
    VX_LOG(QeLog, vx::misc::LogError, "%s dump refused: %s at offset %" PRIu64 ": %s", m_What, m_Path.c_str(),
           offset, reason);
    return false;
}

// Calls the visitor unchecked, so callers test m_Visitor first.
void CDumpWalker::Show(uint64_t offset, std::string_view field, const std::string& value)
{
    const CPart part(m_Path, field);
    m_Visitor->OnField(offset, m_Path, value);
}

uint32_t CDumpWalker::U32(uint64_t offset, std::string_view field)
{
    const uint32_t value = m_File.U32(offset);
    if (m_Visitor)
        Show(offset, field, std::to_string(value));
    return value;
}

uint16_t CDumpWalker::U16(uint64_t offset, std::string_view field)
{
    const uint16_t value = m_File.U16(offset);
    if (m_Visitor)
        Show(offset, field, std::to_string(value));
    return value;
}

void CDumpWalker::ShowGuid(uint64_t offset, std::string_view field)
{
    if (m_Visitor)
        Show(offset, field, std::to_string(m_File.U64(offset)));
}

// The size must reach the minimum and also fit between start and end; the offset serves only to
// name the size field in the log.
bool CDumpWalker::CheckSize(uint64_t offset, uint32_t bytes, uint32_t minimum, uint64_t start, uint64_t end)
{
    if (bytes >= minimum && Fits(start, bytes, end))
        return true;
    return Fail(offset, "bytes", "%u does not lie between %u and the %" PRIu64 " bytes left", bytes, minimum,
                end - start);
}

bool CDumpWalker::Image(uint64_t offset, std::string_view field, uint32_t capacity)
{
    // Comes first because the reads below lie within this range.
    if (!m_File.Contains(offset, L::ImageTextOffset + capacity))
        return Fail(offset, field, "the image passes the end of the file");
    const uint16_t storedCapacity = m_File.U16(offset + L::ImageCapacityOffset);
    const uint16_t length = m_File.U16(offset + L::ImageLengthOffset);
    if (storedCapacity != capacity)
        return Fail(offset, field, "capacity %u, not %u", storedCapacity, capacity);
    // Keeps text[length] below inside the image: with capacity 32, the longest text accepted is
    // 31.
    if (length >= capacity)
        return Fail(offset, field, "length %u leaves no room for the terminator in %u", length, capacity);
    const uint8_t* text = m_File.Data() + offset + L::ImageTextOffset;
    if (text[length] != 0)
        return Fail(offset, field, "no terminator after the %u characters", length);
    const uint16_t hash = m_File.U16(offset + L::ImageHashOffset);
    // A stored hash of 0 is accepted without comparison; any other must match the hash of the
    // text.
    if (hash != 0 && hash != vx::IdString::ComputeHash(text, length))
        return Fail(offset, field, "stored hash %u is not the text's", hash);
    if (m_Visitor)
        Show(offset, field, '"' + std::string(reinterpret_cast<const char*>(text), length) + '"');
    return true;
}

} // namespace qe
