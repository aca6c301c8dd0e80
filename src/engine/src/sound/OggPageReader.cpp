/*
 * Cuts a block of memory into Ogg pages with libogg. NextPage() feeds the sync layer chunk by
 * chunk until a page comes out or the data ends. Open() keeps only the pointer, so the block must
 * outlive the reading.
 */
#include "vx/sound/OggPageReader.h"

#include <algorithm>
#include <cstring>

namespace vx::sound
{

void COggPageReader::Open(const uint8_t* data, uint32_t size, int32_t serial)
{
    Clear();
    m_Data = data;
    m_Size = size;
    ogg_stream_init(&m_Stream, serial);
    ogg_sync_init(&m_Sync);
    m_Page = ogg_page{};
    m_Offset = 0;
    m_AdoptSerial = serial == AdoptSerial;
    m_EndOfData = false;
}

void COggPageReader::Clear()
{
    // m_Data also marks that the libogg states are set up, so a second call does nothing.
    if (!m_Data)
        return;
    ogg_stream_clear(&m_Stream);
    ogg_sync_clear(&m_Sync);
    m_Page = ogg_page{};
    m_Data = nullptr;
    m_Size = 0;
}

bool COggPageReader::SeekTo(uint32_t offset)
{
    if (!m_Data || offset > m_Size)
        return false;
    m_Offset = offset;
    // Both layers are reset so that bytes buffered at the old place do not join those of the new
    // one. The offset need not be the start of a page.
    ogg_sync_reset(&m_Sync);
    ogg_stream_reset(&m_Stream);
    m_EndOfData = false;
    return true;
}

bool COggPageReader::NextPage()
{
    if (!m_Data)
        return false;
    for (;;)
    {
        const int found = ogg_sync_pageout(&m_Sync, &m_Page);
        if (found == 1)
            return true;
        if (found < 0)
            continue; // bytes skipped to the next capture pattern
        if (m_Offset >= m_Size)
        {
            m_EndOfData = true;
            return false;
        }
        const uint32_t chunk = std::min(m_ChunkSize, m_Size - m_Offset);
        char* buffer = ogg_sync_buffer(&m_Sync, chunk);
        if (!buffer)
        {
            m_EndOfData = true;
            return false;
        }
        std::memcpy(buffer, m_Data + m_Offset, chunk);
        ogg_sync_wrote(&m_Sync, chunk);
        m_Offset += chunk;
    }
}

bool COggPageReader::NextPositionedPage(int32_t serial)
{
    while (NextPage())
    {
        // A granule position of -1 marks a page on which no packet ends; it gives no time and is
        // passed over.
        if (ogg_page_serialno(&m_Page) == serial && ogg_page_granulepos(&m_Page) >= 0)
            return true;
    }
    return false;
}

} // namespace vx::sound
