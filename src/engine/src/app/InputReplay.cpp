/*
 * Loads recorded input events from a binary file and plays them into the input manager in step
 * with the root time group. Load reads the bytes and ParseReplay turns them into events, after
 * which Start sets the time origin and rewinds. Play is then called repeatedly, delivers the
 * events that have become due and stops by itself after the last one. While it is playing, the
 * input manager ignores live messages.
 */
#include "vx/app/InputReplay.h"

#include "vx/app/InputHost.h"
#include "vx/app/InputManager.h"
#include "vx/app/SystemIntegration.h"
#include "vx/core/TimeSystem.h"
#include "vx/graphics/Renderer.h"
#include "vx/misc/LittleEndian.h"
#include "vx/misc/Log.h"

#include <loki/Singleton.h>

#include <algorithm>

namespace vx::app
{
namespace
{

constexpr const char* kLogCategory = "core";
constexpr const char* kErrorCaption = "Ошибка";
constexpr const char* kVersionMessage =
    "Невозможно загрузить файл с данными!\n Файл испорчен либо сохранен другой версией движка";
constexpr size_t kReadChunk = 64 * 1024;

CInputReplay::CEvent ReadEvent(std::span<const uint8_t> record)
{
    CInputReplay::CEvent event;
    event.m_Time = static_cast<int32_t>(misc::ReadLeU32(record, 0));
    // One byte holds two values: 0x25 gives kind 5 from the low half and modifiers 2 from the high
    // half.
    event.m_Kind = record[4] & 0x0F;
    event.m_Modifiers = record[4] >> 4;
    event.m_Code = misc::ReadLeU16(record, 6);
    // Bytes 8 to 11 are read twice, here as a signed point and below as key data. The kind decides
    // which of the two Deliver uses.
    event.m_Point = {static_cast<int16_t>(misc::ReadLeU16(record, 8)),
                     static_cast<int16_t>(misc::ReadLeU16(record, 10))};
    event.m_KeyData = misc::ReadLeU32(record, 8);
    return event;
}

} // namespace

CInputReplay& CInputReplay::Instance()
{
    return Loki::SingletonHolder<CInputReplay, Loki::CreateUsingNew, Loki::DefaultLifetime,
                                 Loki::SingleThreaded>::Instance();
}

bool CInputReplay::Load(std::FILE* file)
{
    // The whole file, read in chunks: nothing is allocated from what the file claims.
    std::vector<uint8_t> bytes;
    for (;;)
    {
        const size_t used = bytes.size();
        bytes.resize(used + kReadChunk);
        // A short read ends the loop both at the end of the file and on an error, so ferror is
        // checked afterwards. A file of exactly one chunk takes a second read that returns 0.
        const size_t got = std::fread(bytes.data() + used, 1, kReadChunk, file);
        bytes.resize(used + got);
        if (got < kReadChunk)
            break;
    }
    if (std::ferror(file))
    {
        m_Events.clear();
        VX_LOG(kLogCategory, misc::LogError, "input replay: the replay file cannot be read");
        return false;
    }
    return ParseReplay(bytes);
}

bool CInputReplay::ParseReplay(std::span<const uint8_t> bytes)
{
    // Cleared before the checks, so a rejected file does not leave the events of an earlier one to
    // be played.
    m_Events.clear();
    if (bytes.size() < HeaderSize || misc::ReadLeU32(bytes, 0) != Version)
    {
        misc::ReportMessage(misc::LogInfo, kErrorCaption, "%s", kVersionMessage);
        return false;
    }
    const uint32_t announced = misc::ReadLeU32(bytes, 4);
    // Counts complete records only; the size check above keeps the subtraction from wrapping. If
    // 10 events are announced and 7 fit, 7 are loaded; if 5 are announced, the rest of the data is
    // ignored.
    const size_t whole = (bytes.size() - HeaderSize) / EventSize;
    if (announced > whole)
    {
        VX_LOG(kLogCategory, misc::LogWarning, "input replay: the file announces %u events but holds %zu",
               announced, whole);
    }
    const size_t count = std::min<size_t>(announced, whole);
    m_Events.reserve(count);
    for (size_t i = 0; i < count; ++i)
        m_Events.push_back(ReadEvent(bytes.subspan(HeaderSize + i * EventSize, EventSize)));
    return true;
}

// The loaded events are kept after a run, so calling this again replays them from the beginning.
void CInputReplay::Start(int64_t startTime)
{
    m_StartTime = startTime;
    m_Position = 0;
    m_Playing = true;
}

void CInputReplay::Play(CInputManager& input)
{
    if (!m_Playing)
        return;
    const int64_t elapsed = core::CTimeSystem::Instance().GetRootGroup().GetTotal() - m_StartTime;
    // Events go out in file order and the loop stops at the first one not yet due, even if a later
    // one has an earlier time. The comparison is strict: an event at time 100 waits until 101 has
    // elapsed.
    for (; m_Position < m_Events.size() && m_Events[m_Position].m_Time < elapsed; ++m_Position)
        Deliver(input, m_Events[m_Position]);
    // Live input is accepted again from here on. An empty event list ends on the first call.
    if (m_Position >= m_Events.size())
        m_Playing = false;
}

void CInputReplay::Deliver(CInputManager& input, const CEvent& event) const
{
    const core::CPoint& point = event.m_Point;
    const uint32_t modifiers = event.m_Modifiers;
    switch (event.m_Kind)
    {
    case KindButtonDown:
        input.OnMouseDown(point, event.m_Code, modifiers);
        break;
    case KindButtonUp:
        input.OnMouseUp(point, event.m_Code, modifiers);
        break;
    case KindMove:
    {
        input.OnMouseMove(point, modifiers);
        IInputHost& host = input.GetHost();
        const graphics::CRenderer& renderer = host.GetRenderer();
        // Scales the point and adds the picture's offset, so x 100 with a scale of 2 and an offset
        // of 100 becomes client x 300. The system cursor is then moved there to follow the
        // recorded pointer.
        core::CPoint screen = {static_cast<int>(static_cast<float>(point.m_X) * renderer.m_AspectK.X) +
                                   static_cast<int>(renderer.m_AspectOffset.X),
                               static_cast<int>(static_cast<float>(point.m_Y) * renderer.m_AspectK.Y) +
                                   static_cast<int>(renderer.m_AspectOffset.Y)};
        host.GetShell().ClientToScreen(screen);
        host.GetShell().SetCursorPos(screen);
        break;
    }
    case KindDoubleClick:
        input.OnDoubleClick(point, modifiers);
        break;
    case KindWheel:
        // The step count is stored in the unsigned code field, so the cast restores its sign:
        // 0xFFFF means -1.
        input.OnMouseWheel(point, static_cast<int16_t>(event.m_Code), modifiers);
        break;
    case KindKeyDown:
        input.OnKeyDown(event.m_Code, modifiers, event.m_KeyData);
        break;
    case KindKeyUp:
        input.OnKeyUp(event.m_Code, modifiers, event.m_KeyData);
        break;
    case KindChar:
        input.OnChar(event.m_Code, modifiers, event.m_KeyData);
        break;
    default: // kinds 8 to 15 are skipped
        break;
    }
}

} // namespace vx::app
