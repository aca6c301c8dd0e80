#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace vx::gui
{
class CLabelWidget;
}

namespace game
{

// Makes a label count from one number to another over a time: its text changes at most every 50 ms of the
// root time group and shows the final text once the duration has passed. The owner updates it every frame.
class CRunningLabel
{
public:
    // The text source of a running label.
    class Callback
    {
    public:
        virtual ~Callback() = default;
        // The text after elapsed ms; true once it is the final one.
        virtual bool GetText(std::u16string& text, int32_t elapsed) = 0;
        virtual void GetFinalText(std::u16string& text) = 0;
        // Value change per ms.
        virtual float GetRate() const = 0;
        // ms.
        virtual int32_t GetDuration() const = 0;
    };

    // Takes the callback; without one nothing starts (reported). The label's text is not changed yet.
    void Start(vx::gui::CLabelWidget* label, std::unique_ptr<Callback> callback);
    void Update();

private:
    static constexpr int32_t s_Step = 50; // ms between texts

    std::unique_ptr<Callback> m_Callback;
    vx::gui::CLabelWidget* m_Label = nullptr; // not a holder
    int32_t m_NextUpdate = 0;
    int32_t m_Duration = 0;
    int32_t m_StartTime = 0;
};

} // namespace game
