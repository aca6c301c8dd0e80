#pragma once

#include <functional>
#include <string>

namespace game::test
{

// Writes a line for each level event of the hub the farm raises while it lives: the event's name, then what
// it carries (the coins after a change, the object's id).
class CHubRecorder
{
public:
    using Sink = std::function<void(const std::string&)>;

    explicit CHubRecorder(Sink sink);
    ~CHubRecorder();
    CHubRecorder(const CHubRecorder&) = delete;
    CHubRecorder& operator=(const CHubRecorder&) = delete;

private:
    Sink m_Sink;
};

} // namespace game::test
