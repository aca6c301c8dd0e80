/*
 * Builds an XML document in memory as a list of fixed-size chunks, so text already written is not
 * moved as the output grows. The constructor writes the declaration; after that, elements push
 * their text through Append in document order, and GetChunks exposes the result. A start tag stays
 * unfinished until the first child is created or Close is called, so attributes have to be written
 * before any child.
 */
#include "vx/misc/XmlWriter.h"

#include <algorithm>
#include <cstring>

namespace vx::misc
{
namespace
{
constexpr const char* s_Declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
constexpr size_t s_ReservedChunks = 16;

const char* EscapeOf(char c)
{
    switch (c)
    {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '"':
        return "&quot;";
    default:
        return nullptr;
    }
}
} // namespace

CXmlWriter::CXmlWriter()
{
    m_Chunks.reserve(s_ReservedChunks);
    AddChunk();
    Append(s_Declaration);
}

void CXmlWriter::AddChunk()
{
    m_Chunks.push_back(std::make_unique_for_overwrite<char[]>(ChunkSize));
    m_Used = 0;
}

// A negative length means that the text is null-terminated. Text that does not fit is split: with
// 10 bytes free, a 25-byte text fills them and the other 15 go on in a new chunk.
void CXmlWriter::Append(const char* text, int64_t length)
{
    size_t left = length < 0 ? std::strlen(text) : static_cast<size_t>(length);
    while (left > 0)
    {
        if (m_Used == ChunkSize)
            AddChunk();
        const size_t part = std::min<size_t>(left, ChunkSize - m_Used);
        std::memcpy(m_Chunks.back().get() + m_Used, text, part);
        m_Used += static_cast<uint32_t>(part);
        text += part;
        left -= part;
    }
}

// The spans point into the writer's own memory and must not outlive it. A new chunk is added only
// once the last is full, so just the last span is cut to m_Used.
std::vector<std::span<const char>> CXmlWriter::GetChunks() const
{
    std::vector<std::span<const char>> chunks;
    for (size_t i = 0; i < m_Chunks.size(); ++i)
        chunks.emplace_back(m_Chunks[i].get(), i + 1 < m_Chunks.size() ? ChunkSize : m_Used);
    return chunks;
}

CXmlWriter::CElement::CElement(CXmlWriter& writer, const char* name) : m_Name(name), m_Writer(writer)
{
    Open();
}

CXmlWriter::CElement::CElement(CElement& parent, const char* name) : m_Name(name), m_Writer(parent.m_Writer)
{
    // The first child finishes the parent's start tag; the flag also makes the parent's Close
    // write an end tag.
    if (!parent.m_HasContent)
    {
        m_Writer.Append(">\n");
        parent.m_HasContent = true;
    }
    Open();
}

void CXmlWriter::CElement::Open()
{
    m_Writer.Append("<");
    m_Writer.Append(m_Name);
    m_Writer.Append(" ");
}

void CXmlWriter::CElement::WriteAttribute(const char* name, const char* value)
{
    m_Writer.Append(name);
    m_Writer.Append("=\"");
    // Runs without special characters are appended whole.
    for (const char* run = value;;)
    {
        // For a&b the run is 1 long: "a" is appended, then the escape, and the scan goes on at
        // "b".
        const size_t plain = std::strcspn(run, "&<\"");
        m_Writer.Append(run, static_cast<int64_t>(plain));
        if (run[plain] == '\0')
            break;
        m_Writer.Append(EscapeOf(run[plain]));
        run += plain + 1;
    }
    m_Writer.Append("\" ");
}

void CXmlWriter::CElement::Close()
{
    if (m_Closed)
        return;
    m_Closed = true;
    if (m_HasContent)
    {
        m_Writer.Append("</");
        m_Writer.Append(m_Name);
        m_Writer.Append(">\n");
    }
    else
    {
        m_Writer.Append("/>\n");
    }
}

} // namespace vx::misc
