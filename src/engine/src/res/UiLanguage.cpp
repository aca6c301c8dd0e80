/*
 * Derives a two or three letter language code from the locale environment variables. The lookup is
 * passed in, so the same logic runs on the process environment or on other values; an empty id
 * means no usable language.
 */
#include "vx/res/UiLanguage.h"

#include <cstdlib>
#include <string_view>

namespace vx::res
{
namespace
{

const char* FirstNonEmpty(const EnvironmentLookup& lookup, std::initializer_list<const char*> names)
{
    for (const char* name : names)
    {
        const char* value = lookup(name);
        // A variable set to an empty string counts as unset, so the next name is tried.
        if (value && *value)
            return value;
    }
    return nullptr;
}

// "de_DE.UTF-8" -> "de"; anything but 2 or 3 ASCII letters gives the empty code.
IdString CodeOf(std::string_view entry)
{
    entry = entry.substr(0, entry.find_first_of("_.@:"));
    if (entry.size() < 2 || entry.size() > 3)
        return IdString();
    std::string code;
    for (const char c : entry)
    {
        // Setting this bit lowers ASCII capitals; other characters do not land between a and z.
        const char lower = static_cast<char>(c | 0x20);
        if (lower < 'a' || lower > 'z')
            return IdString();
        code += lower;
    }
    return IdString(code.c_str());
}

bool IsPlainLocale(std::string_view locale)
{
    const std::string_view name = locale.substr(0, locale.find('.'));
    return name == "C" || name == "POSIX";
}

} // namespace

IdString DetectUiLanguage(const EnvironmentLookup& lookup)
{
    const char* locale = FirstNonEmpty(lookup, {"LC_ALL", "LC_MESSAGES", "LANG"});
    // Tested before LANGUAGE is looked at, so "C.UTF-8" gives the empty id even when LANGUAGE is
    // set.
    if (!locale || IsPlainLocale(locale))
        return IdString();
    const char* languages = FirstNonEmpty(lookup, {"LANGUAGE"});
    // LANGUAGE may hold a list; CodeOf cuts at the colon, so "fr:de" gives "fr".
    return CodeOf(languages ? languages : locale);
}

IdString DetectUiLanguage()
{
    return DetectUiLanguage([](const char* name) { return static_cast<const char*>(std::getenv(name)); });
}

} // namespace vx::res
