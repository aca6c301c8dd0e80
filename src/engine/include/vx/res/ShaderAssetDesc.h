#pragma once

#include "vx/res/XmlAssetDesc.h"

#include <cstdint>

namespace vx::res
{

// The descriptor of a "Shader" asset: the common head ("vertex_src" and "fragment_src" as its two file
// names) and the entries and profiles of both stages. Record of 880 bytes, little-endian.
class CShaderAssetDesc final : public CXmlAssetDesc
{
public:
    static constexpr uint32_t VertexEntryOffset = 496;
    static constexpr uint32_t VertexVersionOffset = 592;
    static constexpr uint32_t FragmentEntryOffset = 688;
    static constexpr uint32_t FragmentVersionOffset = 784;
    static constexpr uint32_t RecordSize = 880;

    using CXmlAssetDesc::CXmlAssetDesc;
    CShaderAssetDesc() = default;
    // A package record; the caller has checked that the view holds RecordSize bytes.
    explicit CShaderAssetDesc(const CAssetRecordView& record);

    uint32_t GetDescSize() const override { return RecordSize; }
    bool OnDescAttribute(std::string_view name, std::string_view value) override;
    void Reset() override;
    // The type and the four identifiers; the file names are not compared.
    bool Equals(const CXmlAssetDesc& other) const override;
    void WriteRecord(uint8_t* out) const override;

    const IdString& GetVertexEntry() const { return m_VertexEntry; }
    const IdString& GetVertexVersion() const { return m_VertexVersion; }
    const IdString& GetFragmentEntry() const { return m_FragmentEntry; }
    const IdString& GetFragmentVersion() const { return m_FragmentVersion; }

private:
    IdString m_VertexEntry;
    IdString m_VertexVersion;
    IdString m_FragmentEntry;
    IdString m_FragmentVersion;
};

} // namespace vx::res
