/*
 * Base of the XML asset descriptions: it keeps the common head and passes XML events on to hooks
 * that derived classes override. The head moves as one value between records, copies and
 * comparisons, while the profile is held separately.
 */
#include "vx/res/XmlAssetDesc.h"

#include "vx/misc/Log.h"
#include "vx/res/AssetRecordView.h"
#include "vx/res/ResourceNames.h"
#include "vx/res/XmlBinding.h"

namespace vx::res
{

CXmlAssetDesc::CXmlAssetDesc(const IdString& type, const IdString& id, const IdString& profile)
    : m_Id(id), m_Type(type), m_Profile(std::make_unique<IdString>(profile))
{
}

// Sets no profile, since the head carries none; CopyFrom therefore has to cope with a null one.
CXmlAssetDesc::CXmlAssetDesc(const CAssetRecordView& record)
{
    SetHead(record.Head());
}

CXmlAssetDesc::~CXmlAssetDesc()
{
    if (!IsOwned())
        VX_LOG(ResLog, misc::LogError, "Error using CXmlAssetDesc");
}

bool CXmlAssetDesc::OnChildElement(misc::XmlElement* stack, int depth, SXmlBinding& binding)
{
    return OnDescChildElement(stack, depth, binding);
}

bool CXmlAssetDesc::OnAttribute(misc::XmlElement*, int, std::string_view name, std::string_view value, bool)
{
    if (name == "id")
    {
        // The id is handled here and does not reach OnDescAttribute.
        m_Id = ReadIdAttribute(value);
        return true;
    }
    return OnDescAttribute(name, value);
}

bool CXmlAssetDesc::OnElementEnd()
{
    return OnDescElementEnd();
}

bool CXmlAssetDesc::OnDescAttribute(std::string_view, std::string_view)
{
    return true;
}

bool CXmlAssetDesc::OnDescChildElement(misc::XmlElement*, int, SXmlBinding&)
{
    // The untouched binding has no object, so by default child elements are skipped without
    // failing the reading.
    return true;
}

bool CXmlAssetDesc::OnDescElementEnd()
{
    return true;
}

void CXmlAssetDesc::Reset()
{
    // Only the file names are cleared; id, type, package, flags and profile stay.
    m_FirstFile = IdString();
    m_SecondFile = IdString();
}

void CXmlAssetDesc::WriteRecord(uint8_t* out) const
{
    GetHead().Write(out);
}

void CXmlAssetDesc::CollectLookups(std::vector<IdString>&) const {}

void CXmlAssetDesc::CopyFrom(const CXmlAssetDesc& other)
{
    SetHead(other.GetHead());
    // A separate copy, so each description owns its profile. Fields of derived classes are not
    // copied.
    m_Profile = other.m_Profile ? std::make_unique<IdString>(*other.m_Profile) : nullptr;
}

bool CXmlAssetDesc::DeleteIfOwned(CXmlAssetDesc* desc)
{
    // False means nothing was deleted; after true the pointer must not be used again.
    if (!desc || !desc->IsOwned())
        return false;
    delete desc;
    return true;
}

bool CXmlAssetDesc::HeadEquals(const CXmlAssetDesc& other) const
{
    return GetHead() == other.GetHead();
}

SAssetDescHead CXmlAssetDesc::GetHead() const
{
    // Filled by position, so the order must follow the members of SAssetDescHead.
    return {m_Id, m_Type, m_FirstFile, m_SecondFile, m_PackageId, m_Flags};
}

void CXmlAssetDesc::SetHead(const SAssetDescHead& head)
{
    m_Id = head.id;
    m_Type = head.type;
    m_FirstFile = head.firstFile;
    m_SecondFile = head.secondFile;
    m_PackageId = head.packageId;
    m_Flags = head.flags;
}

} // namespace vx::res
