#include "vx/misc/CharClass.h"

#include "vx/misc/Log.h"

#include <stdexcept>

namespace vx::misc
{

const CCharClass& CCharClass::Instance()
{
    static const CCharClass s_Instance(LocaleName);
    return s_Instance;
}

CCharClass::CCharClass(const char* localeName)
{
    try
    {
        m_Locale = std::locale(localeName);
        m_Ctype = &std::use_facet<std::ctype<wchar_t>>(m_Locale);
    }
    catch (const std::runtime_error& error)
    {
        VX_LOG("vx", LogWarning, "The locale \"%s\" is missing (%s): characters are classified as ASCII",
               localeName, error.what());
    }
}

bool CCharClass::Is(std::ctype_base::mask mask, char16_t character) const
{
    if (m_Ctype)
        return m_Ctype->is(mask, static_cast<wchar_t>(character));
    return character < 0x80 &&
           std::use_facet<std::ctype<char>>(std::locale::classic()).is(mask, static_cast<char>(character));
}

} // namespace vx::misc
