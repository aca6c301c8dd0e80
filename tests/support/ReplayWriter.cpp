/*
 * Collects replay events in a byte buffer and assembles the file image on demand. Pointer and Key
 * pack their arguments into the same 16-byte record, laid down by Append; Bytes puts an 8-byte
 * header of version and count in front, and Write saves that result.
 */
#include "support/ReplayWriter.h"

#include <algorithm>
#include <fstream>

namespace vx::test
{
namespace
{

// Low byte first, whatever the host's byte order: 0x0102 in 4 bytes becomes 02 01 00 00.
void Put(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

} // namespace

CReplayWriter& CReplayWriter::Pointer(int32_t time, uint8_t kind, int16_t code, core::CPoint point,
                                      uint8_t modifiers)
{
    // The mask keeps the sign bits of a negative x out of y's half: (-1, 2) gives 0x0002FFFF.
    const uint32_t data =
        (static_cast<uint32_t>(point.m_X) & 0xFFFFu) | (static_cast<uint32_t>(point.m_Y) << 16);
    // Kind takes the low four bits, modifiers the high four: kind 1 with modifiers 2 gives 0x21.
    Append(time, static_cast<uint8_t>(kind | modifiers << 4), static_cast<uint16_t>(code), data);
    return *this;
}

CReplayWriter& CReplayWriter::Key(int32_t time, uint8_t kind, uint16_t code, uint32_t keyData,
                                  uint8_t modifiers)
{
    Append(time, static_cast<uint8_t>(kind | modifiers << 4), code, keyData);
    return *this;
}

CReplayWriter& CReplayWriter::AnnounceCount(uint32_t count)
{
    m_Announced = true;
    m_AnnouncedCount = count;
    return *this;
}

CReplayWriter& CReplayWriter::CutTo(size_t size)
{
    m_CutTo = size;
    return *this;
}

void CReplayWriter::Append(int32_t time, uint8_t kindAndModifiers, uint16_t code, uint32_t data)
{
    Put(m_Events, static_cast<uint32_t>(time), 4);
    m_Events.push_back(kindAndModifiers);
    m_Events.push_back(0xEE); // unread
    Put(m_Events, code, 2);
    Put(m_Events, data, 4);
    Put(m_Events, 0xEEEEEEEEu, 4); // unread
    ++m_Count;
}

std::vector<uint8_t> CReplayWriter::Bytes() const
{
    std::vector<uint8_t> bytes;
    Put(bytes, m_Version, 4);
    Put(bytes, m_Announced ? m_AnnouncedCount : m_Count, 4);
    bytes.insert(bytes.end(), m_Events.begin(), m_Events.end());
    // The minimum lets a cut only shorten the bytes, never pad them.
    bytes.resize(std::min(bytes.size(), m_CutTo));
    return bytes;
}

void CReplayWriter::Write(const std::string& path) const
{
    const std::vector<uint8_t> bytes = Bytes();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace vx::test
