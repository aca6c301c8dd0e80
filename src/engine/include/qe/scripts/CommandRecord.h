#pragma once

#include "qe/dump/ScriptLayout.h"
#include "vx/misc/ByteView.h"

#include <cstdint>
#include <string_view>

namespace qe::scripts
{

// A view of one command record of a script section that the script walk accepted: a container (parallel or
// sequence) with its child records, or a named command with its parameters (key and value texts, read by
// position).
class CCommandRecord
{
public:
    using Kind = layout::script::CommandKind;

    CCommandRecord() = default;
    // The bytes from the record's start; they may run on past its end.
    explicit CCommandRecord(const vx::misc::CByteView& bytes) : m_Bytes(bytes) {}

    const vx::misc::CByteView& Bytes() const { return m_Bytes; }
    uint32_t GetSize() const;
    // Any kind but a container's is a named command.
    Kind GetKind() const;

    // Containers: the children, each found from the previous one by its size.
    uint32_t GetChildCount() const;
    CCommandRecord GetFirstChild() const;
    // The record that follows this one.
    CCommandRecord Next() const { return CCommandRecord(m_Bytes.From(GetSize())); }

    // Named commands.
    std::string_view GetName() const;
    uint32_t GetParameterCount() const;
    std::string_view GetParameterValue(uint32_t index) const;

private:
    vx::misc::CByteView m_Bytes;
};

} // namespace qe::scripts
