#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace vx::misc
{

// Builds an XML text in memory, one element per line (fs::SaveXmlFile saves it in one go). Text goes into
// chunks that are never moved, so large files cost one allocation per chunk.
class CXmlWriter
{
public:
    static constexpr uint32_t ChunkSize = 262144;

    // Starts with the declaration line.
    CXmlWriter();

    // length -1: text is zero-terminated.
    void Append(const char* text, int64_t length = -1);

    // The text so far, chunk by chunk in order; valid until the next Append.
    std::vector<std::span<const char>> GetChunks() const;

    // An element; the name must outlive it. Attributes come before the first child, children are closed
    // before their parent; an element closes itself when it goes out of scope.
    class CElement
    {
    public:
        CElement(CXmlWriter& writer, const char* name);
        CElement(CElement& parent, const char* name);
        ~CElement() { Close(); }
        CElement(const CElement&) = delete;
        CElement& operator=(const CElement&) = delete;

        // The value is escaped ('&', '<' and '"'); numbers are formatted by the caller.
        void WriteAttribute(const char* name, const char* value);
        // Writes the end once.
        void Close();

    private:
        void Open();

        const char* m_Name;
        bool m_HasContent = false;
        bool m_Closed = false;
        CXmlWriter& m_Writer;
    };

private:
    void AddChunk();

    std::vector<std::unique_ptr<char[]>> m_Chunks;
    uint32_t m_Used = 0;
};

} // namespace vx::misc
