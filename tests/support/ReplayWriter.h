#pragma once

#include "vx/core/Point.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vx::test
{

// Builds the bytes of a "replay" file.
class CReplayWriter
{
public:
    explicit CReplayWriter(uint32_t version = 16) : m_Version(version) {}

    // A pointer kind (0 to 4): code is the button or wheel steps.
    CReplayWriter& Pointer(int32_t time, uint8_t kind, int16_t code, core::CPoint point,
                           uint8_t modifiers = 0);
    // A key kind (5 to 7) or any other kind.
    CReplayWriter& Key(int32_t time, uint8_t kind, uint16_t code, uint32_t keyData, uint8_t modifiers = 0);
    // The count written in the header instead of the number of events.
    CReplayWriter& AnnounceCount(uint32_t count);
    // Cuts the bytes to the size.
    CReplayWriter& CutTo(size_t size);

    std::vector<uint8_t> Bytes() const;
    // Writes the bytes to the path.
    void Write(const std::string& path) const;

private:
    void Append(int32_t time, uint8_t kindAndModifiers, uint16_t code, uint32_t data);

    uint32_t m_Version;
    std::vector<uint8_t> m_Events;
    uint32_t m_Count = 0;
    bool m_Announced = false;
    uint32_t m_AnnouncedCount = 0;
    size_t m_CutTo = SIZE_MAX;
};

} // namespace vx::test
