/*
 * Reads a command's fields straight from the bytes of its script record, at offsets set by the
 * script layout. GetKind tells which fields apply: the child methods suit parallel and sequence
 * records, the name and parameter methods named ones. No method checks the kind itself.
 */
#include "qe/scripts/CommandRecord.h"

#include "qe/dump/IdImage.h"

namespace qe::scripts
{

namespace script = layout::script;

uint32_t CCommandRecord::GetSize() const
{
    return m_Bytes.U32(script::command::Size);
}

CCommandRecord::Kind CCommandRecord::GetKind() const
{
    const uint32_t kind = m_Bytes.U32(script::command::Kind);
    // A value other than the two container kinds is read as a named command.
    return kind == uint32_t(Kind::Parallel) || kind == uint32_t(Kind::Sequence) ? Kind(kind) : Kind::Named;
}

uint32_t CCommandRecord::GetChildCount() const
{
    return m_Bytes.U32(script::container::ChildCount);
}

CCommandRecord CCommandRecord::GetFirstChild() const
{
    const uint64_t first = script::container::FirstChildAt(m_Bytes);
    // The view runs to the end of this record, not of the child, so it also covers what follows
    // the child; the child's own GetSize gives its length.
    return CCommandRecord(m_Bytes.Part(first, GetSize() - first));
}

std::string_view CCommandRecord::GetName() const
{
    return ImageText(m_Bytes, script::named::Name);
}

uint32_t CCommandRecord::GetParameterCount() const
{
    return m_Bytes.U32(script::named::ParameterCount);
}

std::string_view CCommandRecord::GetParameterValue(uint32_t index) const
{
    return ImageText(m_Bytes, script::named::ParameterAt(index) + script::PairValue);
}

} // namespace qe::scripts
