#pragma once

#include "platform/shell/QueuedMessage.h"

#include <SDL2/SDL_events.h>

#include <deque>
#include <string_view>

namespace vx::platform
{

// Turns SDL events into Win32-shaped window messages appended to a queue. Pure: it keeps only the key
// modifiers and mouse buttons seen in the events it was given, so a test can feed it synthetic events.
class CSdlMessageTranslator
{
public:
    // clientOriginX/Y: screen position of the window's client area, for the messages that carry screen
    // points. mainWindow receives the messages of events that name no window (quit).
    void Translate(const SDL_Event& event, uint32_t mainWindow, int clientOriginX, int clientOriginY,
                   std::deque<CQueuedMessage>& queue);

private:
    void TranslateWindowEvent(const SDL_WindowEvent& event, std::deque<CQueuedMessage>& queue) const;
    void TranslateKey(const SDL_KeyboardEvent& event, std::deque<CQueuedMessage>& queue);
    void TranslateText(const SDL_TextInputEvent& event, std::deque<CQueuedMessage>& queue) const;
    void TranslateMotion(const SDL_MouseMotionEvent& event, std::deque<CQueuedMessage>& queue) const;
    void TranslateButton(const SDL_MouseButtonEvent& event, std::deque<CQueuedMessage>& queue);
    void TranslateWheel(const SDL_MouseWheelEvent& event, int clientOriginX, int clientOriginY,
                        std::deque<CQueuedMessage>& queue) const;

    // MK_* flags of the buttons and modifiers held as of the last event seen.
    uint32_t MouseKeyFlags() const;

    uint16_t m_KeyModifiers = 0; // SDL_Keymod of the last key event
    uint32_t m_Buttons = 0;      // MK_LBUTTON | MK_RBUTTON | MK_MBUTTON held
};

} // namespace vx::platform
