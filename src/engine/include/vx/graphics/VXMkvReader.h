#pragma once

#include <webm/reader.h>

#include <cstddef>
#include <cstdint>

namespace vx::graphics
{

// libwebm's byte source over a block of memory it does not own. A read cut short by the end of the block
// answers kOkPartial; a read with nothing left answers kEndOfFile.
class VXMkvReader final : public webm::Reader
{
public:
    VXMkvReader(const uint8_t* data, uint64_t size) : m_Data(data), m_Size(size) {}

    webm::Status Read(std::size_t count, std::uint8_t* buffer, std::uint64_t* actuallyRead) override;
    webm::Status Skip(std::uint64_t count, std::uint64_t* actuallySkipped) override;
    std::uint64_t Position() const override { return m_Position; }

private:
    // Bytes available for a request of count, and the status that answers it.
    webm::Status Take(std::uint64_t count, std::uint64_t* taken);

    const uint8_t* m_Data;
    uint64_t m_Size;
    uint64_t m_Position = 0;
};

} // namespace vx::graphics
