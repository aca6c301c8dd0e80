#pragma once

#include <cstdint>
#include <string>

namespace vx::core
{
class CSettingsGroup;
}

namespace game
{

// One award of the resource "awards": texts, picture, target and prize, and the player's progress toward it.
class CAward
{
public:
    CAward() = default;
    // From an element tagged with the award's id: "text", "congratulation_text", "image" (its last two
    // characters are the award's number; anything else gives 0), "widget", "value" (the target, 1 when
    // absent) and "prize" (0 when absent). An empty number reads 0; one that is no decimal integer is
    // logged and keeps the default.
    explicit CAward(const vx::core::CSettingsGroup& element);

    bool IsComplete() const { return m_Progress >= m_Target; }
    // The name and the description (the target in it) from the strings table.
    std::u16string GetName() const;
    std::u16string GetDescription() const;

    std::string m_Id;
    std::string m_Text;               // string id of the name
    std::string m_CongratulationText; // string id of the description, with the target in it
    std::string m_Image;
    std::string m_Widget; // image id of the picture
    int32_t m_Number = 0; // 1-based place in the awards window
    int32_t m_Target = 1;
    int32_t m_Prize = 0; // tokens
    int32_t m_Progress = 0;
    bool m_TokensCollected = false;
    bool m_Shown = false;
};

} // namespace game
