/*
 * Describes a strings asset whose string files are listed in "string" child elements. Those
 * elements are all bound to one helper object, created on the first of them and owned here, which
 * collects a table entry per file.
 */
#include "vx/res/StringsAssetDesc.h"

#include "vx/misc/ByteView.h"
#include "vx/res/XmlBinding.h"

namespace vx::res
{
namespace
{

const IdString s_StringElement("string");

} // namespace

bool CStringsAssetDesc::OnDescAttribute(std::string_view name, std::string_view value)
{
    if (name == "file")
        SetFirstFile(ReadIdAttribute(value));
    return true;
}

bool CStringsAssetDesc::OnDescChildElement(misc::XmlElement* stack, int depth, SXmlBinding& binding)
{
    // Leaving the binding empty makes the XML reader skip this child and everything below it.
    if (stack[depth].Name() != s_StringElement.Text())
        return true;
    if (!m_Container)
        m_Container = std::make_unique<CStringsContainerHelper>();
    binding.object = m_Container.get();
    // The reader compares this name with the closing tag to know when the binding ends.
    binding.name = s_StringElement;
    return true;
}

void CStringsAssetDesc::Reset()
{
    m_Container.reset();
    CXmlAssetDesc::Reset();
}

bool CStringsAssetDesc::Equals(const CXmlAssetDesc& other) const
{
    const auto& strings = static_cast<const CStringsAssetDesc&>(other);
    // The negations turn both pointers into flags, so a description with a helper never equals one
    // without.
    if (!(GetType() == other.GetType()) || !m_Container != !strings.m_Container)
        return false;
    return !m_Container || m_Container->Tables() == strings.m_Container->Tables();
}

void CStringsAssetDesc::WriteRecord(uint8_t* out) const
{
    CXmlAssetDesc::WriteRecord(out);
    misc::WriteLeU32(out + SAssetDescHead::Size, 0); // the helper reference exists in memory only
}

} // namespace vx::res
