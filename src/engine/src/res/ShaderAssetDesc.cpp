/*
 * Fills a shader description from a binary asset record or from XML attributes and writes it back
 * as a record. The base class handles the head, which also carries the two source file names,
 * while the entry and version ids of both stages sit at fixed offsets behind it.
 */
#include "vx/res/ShaderAssetDesc.h"

#include "vx/res/AssetDescHead.h"
#include "vx/res/AssetRecordView.h"
#include "vx/res/IdRecord.h"
#include "vx/res/XmlBinding.h"

#include <algorithm>

namespace vx::res
{

CShaderAssetDesc::CShaderAssetDesc(const CAssetRecordView& record) : CXmlAssetDesc(record)
{
    ReadIdRecord(record.Bytes(), VertexEntryOffset, m_VertexEntry);
    ReadIdRecord(record.Bytes(), VertexVersionOffset, m_VertexVersion);
    ReadIdRecord(record.Bytes(), FragmentEntryOffset, m_FragmentEntry);
    ReadIdRecord(record.Bytes(), FragmentVersionOffset, m_FragmentVersion);
}

bool CShaderAssetDesc::OnDescAttribute(std::string_view name, std::string_view value)
{
    // The sources go into the base class's two file slots, vertex first, so they travel with the
    // head and not with the ids below.
    if (name == "vertex_src")
        SetFirstFile(ReadIdAttribute(value));
    else if (name == "fragment_src")
        SetSecondFile(ReadIdAttribute(value));
    else if (name == "vertex_entry")
        m_VertexEntry = ReadIdAttribute(value);
    else if (name == "vertex_version")
        m_VertexVersion = ReadIdAttribute(value);
    else if (name == "fragment_entry")
        m_FragmentEntry = ReadIdAttribute(value);
    else if (name == "fragment_version")
        m_FragmentVersion = ReadIdAttribute(value);
    // Unknown attributes are ignored; false would stop the whole XML reading.
    return true;
}

void CShaderAssetDesc::Reset()
{
    m_VertexEntry = m_VertexVersion = m_FragmentEntry = m_FragmentVersion = IdString();
    CXmlAssetDesc::Reset();
}

bool CShaderAssetDesc::Equals(const CXmlAssetDesc& other) const
{
    const auto& shader = static_cast<const CShaderAssetDesc&>(other);
    // The type test comes first, so ids are compared only between descriptions of one type. The
    // file names take no part here.
    return GetType() == other.GetType() && m_VertexEntry == shader.m_VertexEntry &&
           m_VertexVersion == shader.m_VertexVersion && m_FragmentEntry == shader.m_FragmentEntry &&
           m_FragmentVersion == shader.m_FragmentVersion;
}

void CShaderAssetDesc::WriteRecord(uint8_t* out) const
{
    CXmlAssetDesc::WriteRecord(out);
    // Must run before the id writes: it zeroes everything behind the head, so bytes that no id
    // record covers have a fixed value.
    std::fill(out + SAssetDescHead::Size, out + RecordSize, uint8_t{0});
    WriteIdRecord(m_VertexEntry, out + VertexEntryOffset);
    WriteIdRecord(m_VertexVersion, out + VertexVersionOffset);
    WriteIdRecord(m_FragmentEntry, out + FragmentEntryOffset);
    WriteIdRecord(m_FragmentVersion, out + FragmentVersionOffset);
}

} // namespace vx::res
