/*
 * Classifies and lower-cases single UTF-16 code units through the wide ctype facet of a named
 * locale, held by one shared instance. When the locale cannot be created, both queries fall back
 * to ASCII rules.
 */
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
        // The facet belongs to the locale, so m_Locale has to live as long as this pointer is
        // used.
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

char16_t CCharClass::ToLower(char16_t character) const
{
    // Half of a surrogate pair is no character by itself, so it passes through unchanged.
    if (character >= 0xD800 && character <= 0xDFFF)
        return character;
    if (!m_Ctype)
        return character >= u'A' && character <= u'Z' ? static_cast<char16_t>(character - u'A' + u'a')
                                                      : character;
    const wchar_t lowered = m_Ctype->tolower(static_cast<wchar_t>(character));
    // A result that needs more than one code unit is dropped for the original character.
    return lowered >= 0 && lowered <= 0xFFFF && (lowered < 0xD800 || lowered > 0xDFFF)
               ? static_cast<char16_t>(lowered)
               : character;
}

} // namespace vx::misc
