#pragma once

#include <locale>

namespace vx::misc
{

// The one classification of typed characters for the engine and the game: the classes of the "C.UTF-8"
// locale, which knows every script whatever the user's environment names, built once. On a system without
// that locale the classes are those of ASCII, and every other character is neither a letter nor
// punctuation. Characters are UTF-16 units: a surrogate is of no class.
class CCharClass
{
public:
    static constexpr const char* LocaleName = "C.UTF-8";

    // Built on first use.
    static const CCharClass& Instance();

    // The classes of the named locale; ASCII classes, logged once, when the system does not have it.
    explicit CCharClass(const char* localeName);

    // A letter or digit of any script.
    bool IsAlnum(char16_t character) const { return Is(std::ctype_base::alnum, character); }
    bool IsPunct(char16_t character) const { return Is(std::ctype_base::punct, character); }
    // The lower-case form of a letter of any script (É to é, Ж to ж, İ to i); every other unit, a surrogate
    // included, and a letter whose lower case lies outside UTF-16's single units, stay as they are.
    char16_t ToLower(char16_t character) const;
    // False when the fallback classes are in use.
    bool HasLocale() const { return m_Ctype != nullptr; }

private:
    bool Is(std::ctype_base::mask mask, char16_t character) const;

    std::locale m_Locale;
    const std::ctype<wchar_t>* m_Ctype = nullptr;
};

} // namespace vx::misc
