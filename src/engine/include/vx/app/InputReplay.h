#pragma once

#include "vx/core/Point.h"

#include <cstdint>
#include <cstdio>
#include <span>
#include <vector>

namespace vx::app
{

class CInputManager;

// Plays back input recorded in a "replay" file, for debugging; live input is ignored while it plays.
//
// The file, little-endian: u32 version (16), u32 event count, then 16-byte events:
// i32 time (ms after the start), u8 kind (bits 0-3) and modifiers (bits 4-7), one unread byte,
// u16 code (button, wheel steps, key code or character), then i16 x, i16 y of pointer kinds or the u32
// key data of key kinds, and four unread bytes.
class CInputReplay
{
public:
    enum Kind : uint8_t
    {
        KindButtonDown = 0,
        KindButtonUp = 1,
        KindMove = 2,
        KindDoubleClick = 3,
        KindWheel = 4,
        KindKeyDown = 5,
        KindKeyUp = 6,
        KindChar = 7, // 8 to 15 are skipped
    };

    struct CEvent
    {
        int32_t m_Time = 0; // ms after the start
        uint8_t m_Kind = 0;
        uint8_t m_Modifiers = 0;
        uint16_t m_Code = 0;  // the wheel's steps are signed
        core::CPoint m_Point; // virtual-screen point of pointer kinds
        uint32_t m_KeyData = 0;
    };

    static constexpr uint32_t Version = 16;
    static constexpr size_t HeaderSize = 8;
    static constexpr size_t EventSize = 16;

    // Created on first use, destroyed at exit; asking for it after that throws "Dead Reference Detected".
    static CInputReplay& Instance();

    // Replaces the events with the file's; false, with no events, when it holds no replay of this version.
    bool Load(std::FILE* file);
    // The same from the file's bytes. Only whole events are kept, however many the header announces.
    bool ParseReplay(std::span<const uint8_t> bytes);

    // Plays from the first event; startTime is the root time group's total then, in ms.
    void Start(int64_t startTime);
    void Stop() { m_Playing = false; }
    bool IsPlaying() const { return m_Playing; }
    // Once per update step: delivers the events due by the root time group's total, and stops after the
    // last one.
    void Play(CInputManager& input);

    const std::vector<CEvent>& GetEvents() const { return m_Events; }

private:
    void Deliver(CInputManager& input, const CEvent& event) const;

    bool m_Playing = false;
    std::vector<CEvent> m_Events;
    size_t m_Position = 0; // next event
    int64_t m_StartTime = 0;
};

} // namespace vx::app
