#pragma once

#include <functional>
#include <string>

namespace game::test
{

// Writes a line for each level event of the hub the farm raises while it lives: the event's name, then what
// it carries (the coins after a change, the object's id). With the screens' events also those of the windows
// (their ids), the map (the level's number), the tutorial steps and the dialogues (their ids).
class CHubRecorder
{
public:
    using Sink = std::function<void(const std::string&)>;
    enum class EEvents
    {
        Level,
        LevelAndScreens,
    };

    explicit CHubRecorder(Sink sink, EEvents events = EEvents::Level);
    ~CHubRecorder();
    CHubRecorder(const CHubRecorder&) = delete;
    CHubRecorder& operator=(const CHubRecorder&) = delete;

private:
    void RecordScreens();

    Sink m_Sink;
};

} // namespace game::test
