#pragma once

#include <json/value.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace gamestate::marshal
{

// Appends the styled text of save files (see WriteStyled) to a string, from a JSON value or piece by
// piece, so that a state tree can write itself without building a JSON value first. Depth counts the
// indentation levels of the value being written.
class CStyledWriter
{
public:
    explicit CStyledWriter(std::string& out) : m_Out(out) {}

    void WriteValue(const Json::Value& value, size_t depth);

    // An object at depth is written as its member names, each followed by the member's value at depth + 1,
    // then CloseObject. Names must come in byte order, each once.
    void WriteMemberName(std::string_view name, size_t depth, bool first);
    void CloseObject(size_t depth, bool empty);

    // An array of size elements at depth; writeElement(i, depth + 1) writes element i. Elements may be
    // written twice: once for a one-line try that is taken back, once for good.
    template <typename WriteElement>
    void WriteArray(size_t size, size_t depth, const WriteElement& writeElement);

private:
    // An array goes on one line when it has fewer elements than this...
    static constexpr size_t s_MaxLineElements = 25;
    // ...no non-empty array or object among them, and its line is shorter than this.
    static constexpr size_t s_LineLimit = 74;

    void NewLine(size_t depth);
    void WriteReal(double value);
    void WriteQuoted(std::string_view text);

    std::string& m_Out;
    // Set once a non-empty array or object has been written; an array's one-line try clears it first.
    bool m_WroteFilledContainer = false;
};

template <typename WriteElement>
void CStyledWriter::WriteArray(size_t size, size_t depth, const WriteElement& writeElement)
{
    if (size == 0)
    {
        m_Out += "[]";
        return;
    }
    if (size < s_MaxLineElements)
    {
        const size_t start = m_Out.size();
        m_Out += "[ ";
        m_WroteFilledContainer = false;
        for (size_t i = 0; i < size && !m_WroteFilledContainer; ++i)
        {
            if (i > 0)
                m_Out += ", ";
            writeElement(i, depth + 1);
        }
        m_Out += " ]";
        const bool fits = !m_WroteFilledContainer && m_Out.size() - start < s_LineLimit;
        m_WroteFilledContainer = true;
        if (fits)
            return;
        m_Out.resize(start);
    }
    m_Out += '[';
    for (size_t i = 0; i < size; ++i)
    {
        if (i > 0)
            m_Out += ',';
        NewLine(depth + 1);
        writeElement(i, depth + 1);
    }
    NewLine(depth);
    m_Out += ']';
    m_WroteFilledContainer = true;
}

} // namespace gamestate::marshal
