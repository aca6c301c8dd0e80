/*
 * Finds the parameter form that fits a given number of parameters. IndexOf returns m_FormCount
 * when no form has that size; Reads turns this into false and FormOf into an empty span.
 */
#include "qe/scripts/CommandParameters.h"

namespace qe::scripts
{

bool CCommandParameters::Reads(uint32_t count) const
{
    return IndexOf(count) < m_FormCount;
}

std::span<const ParameterKind> CCommandParameters::FormOf(uint32_t count) const
{
    const size_t index = IndexOf(count);
    return index < m_FormCount ? GetForm(index) : std::span<const ParameterKind>();
}

size_t CCommandParameters::IndexOf(uint32_t count) const
{
    size_t index = 0;
    while (index < m_FormCount && m_Sizes[index] != count)
        ++index;
    return index;
}

} // namespace qe::scripts
