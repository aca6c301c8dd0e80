#pragma once

#include "qe/dump/LevelDumpWalk.h"
#include "vx/misc/ByteView.h"

#include <cinttypes>
#include <cstdint>
#include <string>
#include <string_view>

namespace qe
{

// What the walks over a dump section share: the path of the field being read, refusals that name it and its
// offset, and the visitor that sees each field. Offsets are from the start of the view; `end` bounds are
// exclusive.
class CDumpWalker
{
protected:
    // what names the dump in refusals ("Level dump refused: ...").
    CDumpWalker(const vx::misc::CByteView& file, ILevelDumpVisitor* visitor, const char* what)
        : m_File(file), m_Visitor(visitor), m_What(what)
    {
    }

    // Appends a path segment for as long as it lives.
    class CPart
    {
    public:
        CPart(std::string& path, std::string_view name, int64_t index = -1);
        ~CPart() { m_Path.resize(m_Length); }
        CPart(const CPart&) = delete;
        CPart& operator=(const CPart&) = delete;

    private:
        std::string& m_Path;
        size_t m_Length;
    };

    // Logs the refusal (category "qe", level 3) and answers false.
    bool Fail(uint64_t offset, std::string_view field, const char* format, ...) __attribute__((format(printf, 4, 5)));
    void Show(uint64_t offset, std::string_view field, const std::string& value);
    uint32_t U32(uint64_t offset, std::string_view field);
    uint16_t U16(uint64_t offset, std::string_view field);
    void ShowGuid(uint64_t offset, std::string_view field);
    // Bytes [offset, offset + count) lie before end.
    static bool Fits(uint64_t offset, uint64_t count, uint64_t end) { return offset <= end && count <= end - offset; }
    // A record's size word, bytes read at offset: from minimum up to the end - start bytes left.
    bool CheckSize(uint64_t offset, uint32_t bytes, uint32_t minimum, uint64_t start, uint64_t end);
    // A well-formed image: the capacity, a length leaving room for the terminator, the terminator, and a
    // stored hash that is 0 or the text's.
    bool Image(uint64_t offset, std::string_view field, uint32_t capacity);

    // The records of a container: count of them from start, ending exactly at end.
    template <typename WalkOne>
    bool Records(uint64_t start, uint64_t end, uint32_t count, std::string_view name, WalkOne walkOne)
    {
        uint64_t cursor = start;
        for (uint32_t i = 0; i < count; ++i)
        {
            const CPart part(m_Path, name, i);
            uint64_t size = 0;
            if (!walkOne(cursor, end, size))
                return false;
            cursor += size;
        }
        if (cursor != end)
            return Fail(cursor, name, "the %u records end %" PRIu64 " bytes before their container", count,
                        end - cursor);
        return true;
    }

    const vx::misc::CByteView m_File;
    ILevelDumpVisitor* const m_Visitor;
    std::string m_Path;

private:
    const char* const m_What;
};

} // namespace qe
