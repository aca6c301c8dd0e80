#pragma once

#include "vx/misc/String.h"
#include "vx/res/AssetDescHead.h"
#include "vx/res/XmlSelfLoadedData.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace vx::res
{

class CAssetRecordView;

// The base of every asset descriptor: the fields of the common record head, held in memory. Descriptors
// are built in memory (owned) from XML or from a package record; package records themselves are read only
// through views and never become objects.
class CXmlAssetDesc : public CXmlSelfLoadedData
{
public:
    // Every identifier empty, no profile link, flags 0, owned.
    CXmlAssetDesc() = default;
    // Id and type copied in, the profile kept as a separate link; owned.
    CXmlAssetDesc(const IdString& type, const IdString& id, const IdString& profile);
    // The head of a package record: owned, no profile link.
    explicit CXmlAssetDesc(const CAssetRecordView& record);
    // A descriptor that is not owned is not supposed to be destroyed: it is logged and nothing is freed.
    ~CXmlAssetDesc() override;
    CXmlAssetDesc(const CXmlAssetDesc&) = delete;
    CXmlAssetDesc& operator=(const CXmlAssetDesc&) = delete;

    // Binding handlers: "id" is read here, the class's own vocabulary goes to the OnDesc operations.
    bool OnChildElement(misc::XmlElement* stack, int depth, SXmlBinding& binding) override;
    bool OnAttribute(misc::XmlElement* stack, int depth, std::string_view name, std::string_view value,
                     bool utf8) override;
    bool OnElementEnd() override;

    // Size in bytes of the class's record (496 for a class that adds nothing to the head).
    virtual uint32_t GetDescSize() const = 0;
    virtual bool OnDescAttribute(std::string_view name, std::string_view value);
    virtual bool OnDescChildElement(misc::XmlElement* stack, int depth, SXmlBinding& binding);
    virtual bool OnDescElementEnd();
    // Clears the class's own content; the base clears both file names.
    virtual void Reset();
    // Same type and same content; other is of the same class.
    virtual bool Equals(const CXmlAssetDesc& other) const = 0;
    // Writes the record (GetDescSize() bytes): the head with its slot fields 0, then the class's fields.
    virtual void WriteRecord(uint8_t* out) const;
    // Ids of assets of the same package that must be delivered before this one (looked up at delivery).
    virtual void CollectLookups(std::vector<IdString>& out) const;

    // Copies id, package id, flags, type and file names; the profile link is copied as a separate
    // identifier. The owned flag stays.
    void CopyFrom(const CXmlAssetDesc& other);
    // False for none and for a descriptor that is not owned; otherwise deletes it.
    static bool DeleteIfOwned(CXmlAssetDesc* desc);

    const IdString& GetId() const { return m_Id; }
    const IdString& GetType() const { return m_Type; }
    const IdString& GetFirstFile() const { return m_FirstFile; }
    const IdString& GetSecondFile() const { return m_SecondFile; }
    const IdString* GetProfile() const { return m_Profile.get(); }
    const IdString& GetPackageId() const { return m_PackageId; }
    uint32_t GetFlags() const { return m_Flags; }
    bool IsOwned() const { return m_Owned != 0; }

    void SetId(const IdString& id) { m_Id = id; }
    void SetType(const IdString& type) { m_Type = type; }
    void SetPackageId(const IdString& packageId) { m_PackageId = packageId; }
    void SetFirstFile(const IdString& file) { m_FirstFile = file; }
    void SetSecondFile(const IdString& file) { m_SecondFile = file; }
    // A descriptor that is not owned is shared by whoever holds it and never deleted by them.
    void SetOwned(bool owned) { m_Owned = owned ? 1 : 0; }

protected:
    // The head fields for comparisons of derived classes.
    bool HeadEquals(const CXmlAssetDesc& other) const;

private:
    SAssetDescHead GetHead() const;
    void SetHead(const SAssetDescHead& head);

    IdString m_Id;
    IdString m_Type;
    IdString m_FirstFile;
    IdString m_SecondFile;
    std::unique_ptr<IdString> m_Profile;
    IdString m_PackageId;
    uint32_t m_Flags = 0;
    uint32_t m_Owned = 1;
};

} // namespace vx::res
