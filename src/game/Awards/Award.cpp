/*
 * Builds an award from its settings element and supplies its texts. The constructor copies the
 * strings, takes the number from the image name and reads the prize and the target. Name and
 * description are looked up by string id at each call, so they follow the strings table in use at
 * that moment.
 */
#include "Awards/Award.h"

#include "Misc/GameTexts.h"

#include "vx/core/SettingsGroup.h"
#include "vx/misc/Log.h"
#include "vx/res/factories/StringsFactory.h"

#include <charconv>

namespace game
{
namespace
{

constexpr size_t s_MaxTextChars = 255;

// The number of the award's place: the image name's last two characters, both digits.
int32_t NumberOfImage(const std::string& image)
{
    // "award_07" gives 7 and "award_12" gives 12, but "award_7" gives 0, because '_' is no digit.
    if (image.size() < 2)
        return 0;
    const char tens = image[image.size() - 2];
    const char ones = image.back();
    if (tens < '0' || tens > '9' || ones < '0' || ones > '9')
        return 0;
    return (tens - '0') * 10 + (ones - '0');
}

void ReadNumber(const vx::core::CSettingsGroup& element, const char* key, const std::string& id, int32_t& out)
{
    const vx::IdString name(key);
    // An absent attribute is no error, and out keeps its default.
    if (!element.FindAttribute(name))
        return;
    if (!element.ReadInt(name, out))
        VX_LOG("game", vx::misc::LogError, "Award '%s': '%s' is not a whole number", id.c_str(), key);
}

std::u16string LookUp(const std::string& stringId)
{
    int32_t id = 0;
    const auto [end, error] = std::from_chars(stringId.data(), stringId.data() + stringId.size(), id);
    // The whole string must be a number: "12a" stops at the 'a' and gives an empty text.
    if (error != std::errc() || end != stringId.data() + stringId.size() || !g_StringsFactory)
        return {};
    const char16_t* text = g_StringsFactory->GetString(id);
    return text ? std::u16string(text) : std::u16string();
}

} // namespace

CAward::CAward(const vx::core::CSettingsGroup& element)
    : m_Id(element.Name().Text()), m_Text(element.GetString(vx::IdString("text"))),
      m_CongratulationText(element.GetString(vx::IdString("congratulation_text"))),
      m_Image(element.GetString(vx::IdString("image"))), m_Widget(element.GetString(vx::IdString("widget")))
{
    m_Number = NumberOfImage(m_Image);
    ReadNumber(element, "prize", m_Id, m_Prize);
    ReadNumber(element, "value", m_Id, m_Target);
}

std::u16string CAward::GetName() const
{
    return LookUp(m_Text).substr(0, s_MaxTextChars);
}

std::u16string CAward::GetDescription() const
{
    // The target is put in before the cut, so the limit holds for the finished text.
    return FormatNumberText(LookUp(m_CongratulationText), m_Target).substr(0, s_MaxTextChars);
}

} // namespace game
