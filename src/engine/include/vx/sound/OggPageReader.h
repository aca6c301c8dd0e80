#pragma once

#include <ogg/ogg.h>

#include <cstdint>

namespace vx::sound
{

// Cuts Ogg data held in memory into pages, handing the bytes to the sync layer a chunk at a time. Owns the
// sync and logical-stream state that the decoder feeds its pages into. The data must outlive the reader.
class COggPageReader
{
public:
    explicit COggPageReader(uint32_t chunkSize = 8192) : m_ChunkSize(chunkSize) {}
    ~COggPageReader() { Clear(); }
    COggPageReader(const COggPageReader&) = delete;
    COggPageReader& operator=(const COggPageReader&) = delete;

    // Starts at offset 0 with a logical stream of the serial number; AdoptSerial for the serial of whatever
    // page comes first.
    void Open(const uint8_t* data, uint32_t size, int32_t serial);
    // Drops the data and the library states.
    void Clear();
    // Continues at the byte offset with fresh sync and stream states; false without data or past the end.
    bool SeekTo(uint32_t offset);
    // The next page of any serial number into GetPage; false (and IsAtEnd) once the data holds no more.
    bool NextPage();
    // The next page of the serial number whose granule position is set; pages of other logical streams
    // and pages on which no packet ends are passed over.
    bool NextPositionedPage(int32_t serial);

    ogg_page& GetPage() { return m_Page; }
    ogg_stream_state& GetStream() { return m_Stream; }
    int32_t GetSerial() const { return static_cast<int32_t>(m_Stream.serialno); }
    bool HasData() const { return m_Data != nullptr; }
    bool IsAtEnd() const { return m_EndOfData; }
    bool AdoptsSerial() const { return m_AdoptSerial; }
    void KeepSerial() { m_AdoptSerial = false; }

    static constexpr int32_t AdoptSerial = -1;

private:
    ogg_stream_state m_Stream{};
    ogg_sync_state m_Sync{};
    ogg_page m_Page{};
    const uint8_t* m_Data = nullptr;
    uint32_t m_Size = 0;
    uint32_t m_Offset = 0;
    bool m_EndOfData = false;
    const uint32_t m_ChunkSize;
    bool m_AdoptSerial = false;
};

} // namespace vx::sound
