/*
 * Finds the numbers in a text of XML-like attributes and runs a caller's load once for each number
 * and extreme value. FindNumbers gives the offsets, Sweep puts each extreme into a fresh copy of
 * the text, and Logged decides whether a refused value was reported. Values already reported are
 * kept for the whole process, across all sweeps. The log passed to the constructor has to capture
 * what the load writes.
 */
#include "NumberSweep.h"

#include "vx/misc/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>
#include <string_view>

namespace game::test
{

namespace
{

bool IsNameChar(char c)
{
    // The cast matters because isalnum is undefined for a negative char, which bytes outside ASCII
    // can be.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Whether the word starts like a number and reads whole as one.
bool IsNumber(const std::string& word)
{
    // The first character is checked because strtod alone would also accept "nan", "inf" and
    // leading spaces.
    if (word.empty() || std::string_view("-+.0123456789").find(word[0]) == std::string_view::npos)
        return false;
    char* end = nullptr;
    std::strtod(word.c_str(), &end);
    return *end == '\0';
}

// The bad values the settings tree reported so far, as '"key" value "text"'.
std::set<std::string>& Reported()
{
    static std::set<std::string> s_Reported;
    return s_Reported;
}

bool IsFinite(const std::string& value)
{
    // Compares the spelling, so 1e20 counts as finite here even though it fits no int.
    return value != "nan" && value != "inf" && value != "-inf";
}

} // namespace

std::vector<SNumberSite> FindNumbers(const std::string& text)
{
    std::vector<SNumberSite> sites;
    // For x="12 5" the match is at 1, the value runs from 3 to 7, and the sites are 3 with size 2
    // and 6 with size 1.
    for (size_t quote = text.find("=\""); quote != std::string::npos; quote = text.find("=\"", quote + 2))
    {
        size_t nameBegin = quote;
        while (nameBegin > 0 && IsNameChar(text[nameBegin - 1]))
            --nameBegin;
        const size_t valueBegin = quote + 2;
        const size_t valueEnd = text.find('"', valueBegin);
        if (nameBegin == quote || valueEnd == std::string::npos || valueEnd == valueBegin)
            continue;
        const std::string key = text.substr(nameBegin, quote - nameBegin);
        std::vector<SNumberSite> words;
        for (size_t word = valueBegin; word < valueEnd;)
        {
            // Behind the last space find gives npos, the largest size_t, so the minimum is the end
            // of the value.
            const size_t wordEnd = std::min(text.find(' ', word), valueEnd);
            if (!IsNumber(text.substr(word, wordEnd - word)))
            {
                // One word that is no number drops the whole value, the numbers before it
                // included. Two spaces in a row do the same, as the word between them is empty.
                words.clear();
                break;
            }
            words.push_back({word, wordEnd - word, key, valueBegin, valueEnd - valueBegin});
            word = wordEnd + 1;
        }
        sites.insert(sites.end(), words.begin(), words.end());
    }
    return sites;
}

size_t LineOf(const std::string& text, size_t offset)
{
    // A newline counts for the offsets behind it, so it lies on the line it ends.
    return 1 + static_cast<size_t>(
                   std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

size_t CNumberSweep::Sweep(const std::string& file, const std::string& text, const Run& run,
                           const SiteFilter& readAsNumber)
{
    size_t variants = 0;
    for (const SNumberSite& site : FindNumbers(text))
    {
        for (const std::string value : Extremes)
        {
            // The offsets belong to the original text, so each variant starts from a new copy.
            std::string mutated = text;
            mutated.replace(site.m_Begin, site.m_Size, value);
            // The value's length shifts with the replacement: "0 0 360 64" has 10 characters, and
            // with -1e20 for 360 it has 10 - 3 + 5 = 12.
            const std::string attribute =
                mutated.substr(site.m_ValueBegin, site.m_ValueSize - site.m_Size + value.size());
            SCOPED_TRACE(file + ":" + std::to_string(LineOf(text, site.m_Begin)) + " " + site.m_Key + "=\"" +
                         attribute + "\"");
            m_Log.Clear();
            const auto start = std::chrono::steady_clock::now();
            run(mutated, site);
            EXPECT_LT(std::chrono::steady_clock::now() - start, Bound);
            // Without a filter each site counts as read as a number.
            if (!IsFinite(value) && (!readAsNumber || readAsNumber(site)))
            {
                EXPECT_TRUE(Logged(site.m_Key, attribute)) << "a refused number logs a line";
            }
            ++variants;
        }
    }
    return variants;
}

bool CNumberSweep::Logged(const std::string& key, const std::string& value)
{
    const std::string reported = '"' + key + "\" value \"" + value + '"';
    bool logged = Reported().count(reported) != 0;
    for (const vx::test::CLogCapture::Line& line : m_Log.Lines())
    {
        if (line.level < vx::misc::LogWarning)
            continue;
        // A line of warning level or above is enough, whatever its text. Just those that name this
        // key and value are remembered for later variants, so the loop goes on to the last line.
        logged = true;
        if (line.text.find(reported) != std::string::npos)
            Reported().insert(reported);
    }
    return logged;
}

} // namespace game::test
