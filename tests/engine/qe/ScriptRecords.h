/*
 * Builds script command records as plain byte vectors, so that command code can be tested without
 * compiling a level. Named commands are the leaves, containers join finished records behind a
 * header, and RecordOf wraps the bytes for reading.
 */
#pragma once

#include "qe/dump/ScriptLayout.h"
#include "qe/scripts/CommandRecord.h"
#include "vx/misc/LittleEndian.h"
#include "vx/misc/String.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qe::test
{

// Command records built in memory, as the script compiler lays them out.
inline std::vector<uint8_t> NamedCommand(const std::string& name, const std::vector<std::string>& values)
{
    namespace script = layout::script;
    // The buffer starts zeroed. Without values it still has one empty slot, and the parameter
    // count of 0 tells it apart from a used one.
    std::vector<uint8_t> bytes(script::named::RecordSize(values.size()));
    vx::misc::WriteLeU32(bytes.data() + script::command::Size, uint32_t(bytes.size()));
    vx::misc::WriteLeU32(bytes.data() + script::command::Kind, uint32_t(script::CommandKind::Named));
    vx::IdString(name.c_str()).WriteRecord(bytes.data() + script::named::Name);
    vx::misc::WriteLeU32(bytes.data() + script::named::ParameterCount, uint32_t(values.size()));
    for (size_t i = 0; i < values.size(); ++i)
    {
        uint8_t* const pair = bytes.data() + script::named::ParameterAt(i);
        // Keys are made up from the position: p0, p1 and so on.
        vx::IdString(("p" + std::to_string(i)).c_str()).WriteRecord(pair + script::PairKey);
        vx::IdString(values[i].c_str()).WriteRecord(pair + script::PairValue);
    }
    return bytes;
}

inline std::vector<uint8_t> ContainerCommand(layout::script::CommandKind kind,
                                             const std::vector<std::vector<uint8_t>>& children)
{
    namespace script = layout::script;
    std::vector<uint8_t> bytes(script::container::HeaderSize);
    for (const std::vector<uint8_t>& child : children)
        bytes.insert(bytes.end(), child.begin(), child.end());
    // Written after the children are appended, since the size covers them too and the insertions
    // may move the buffer. Two children of 300 bytes give the header size plus 600.
    vx::misc::WriteLeU32(bytes.data() + script::command::Size, uint32_t(bytes.size()));
    vx::misc::WriteLeU32(bytes.data() + script::command::Kind, uint32_t(kind));
    vx::misc::WriteLeU32(bytes.data() + script::container::ChildCount, uint32_t(children.size()));
    return bytes;
}

// The view is built on the vector's own storage, so keep the vector alive and unchanged while the
// record is in use.
inline scripts::CCommandRecord RecordOf(const std::vector<uint8_t>& bytes)
{
    return scripts::CCommandRecord(vx::misc::CByteView(bytes.data(), bytes.size()));
}

} // namespace qe::test
