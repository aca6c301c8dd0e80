/*
 * Serves a block of memory to the webm parser: Read and Skip get their length and status from
 * Take, then move the position themselves by what was granted.
 */
#include "vx/graphics/VXMkvReader.h"

#include <algorithm>
#include <cstring>

namespace vx::graphics
{

webm::Status VXMkvReader::Take(std::uint64_t count, std::uint64_t* taken)
{
    *taken = std::min(count, m_Size - m_Position);
    if (*taken == 0)
        return webm::Status(webm::Status::kEndOfFile);
    // With 10 bytes left, a count of 16 is granted 10 and kOkPartial.
    return webm::Status(*taken == count ? webm::Status::kOkCompleted : webm::Status::kOkPartial);
}

webm::Status VXMkvReader::Read(std::size_t count, std::uint8_t* buffer, std::uint64_t* actuallyRead)
{
    const webm::Status status = Take(count, actuallyRead);
    if (*actuallyRead > 0)
        std::memcpy(buffer, m_Data + m_Position, *actuallyRead);
    m_Position += *actuallyRead;
    return status;
}

webm::Status VXMkvReader::Skip(std::uint64_t count, std::uint64_t* actuallySkipped)
{
    const webm::Status status = Take(count, actuallySkipped);
    m_Position += *actuallySkipped;
    return status;
}

} // namespace vx::graphics
