#pragma once

#include "vx/core/Color.h"
#include "vx/core/SettingsKey.h"
#include "vx/core/SettingsRefCountedConstString.h"
#include "vx/misc/String.h"

#include <array>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vx::core
{

struct SettingsAttribute
{
    CSettingsKey key;
    CSettingsRefCountedConstString value;
};

// A node of a settings tree: an element's name, its child groups and its attributes (kept sorted by key
// text, duplicates in the order added). Keys and names are interned, values pooled. The lists take their
// memory from the resource the group was made with: a loaded tree's arena, else the heap.
class CSettingsGroup
{
public:
    using Ptr = std::shared_ptr<CSettingsGroup>;
    using ChildList = std::pmr::vector<Ptr>;
    using AttributeList = std::pmr::vector<SettingsAttribute>;

    CSettingsGroup();
    explicit CSettingsGroup(const IdString& name,
                            std::pmr::memory_resource* memory = std::pmr::new_delete_resource());
    virtual ~CSettingsGroup();
    CSettingsGroup(const CSettingsGroup&) = delete;
    CSettingsGroup& operator=(const CSettingsGroup&) = delete;

    CSettingsKey Name() const { return m_Name; }
    CSettingsGroup* Parent() const { return m_Parent; }
    const ChildList& Children() const { return m_Children; }
    const AttributeList& Attributes() const { return m_Attributes; }

    // A non-empty key also records the child under it for FindNamedChild.
    void AddChild(const IdString& key, const Ptr& child);
    void AddChild(CSettingsKey key, const Ptr& child);
    // Every child for an empty name, else those with that name.
    size_t CountChildren(const IdString& name) const;
    // First match in document order; recursive searches each non-matching child depth-first first.
    CSettingsGroup* FindChild(const IdString& name, bool recursive) const;
    CSettingsGroup* FindNamedChild(const IdString& key, bool recursive) const;
    CSettingsGroup* FindChildByAttribute(const IdString& name, const IdString& attributeKey,
                                         std::string_view value, bool recursive) const;
    CSettingsGroup* FirstChild() const;
    // Null at the end, without a parent, and for an unnamed group.
    CSettingsGroup* NextSibling() const;

    void AddAttribute(const IdString& key, std::string_view value);
    void AddAttributeText(const char* key, const char* value);
    // Changes the first entry with the key, or adds one.
    void SetAttribute(const IdString& key, std::string_view value);
    void RemoveAttribute(const IdString& key);
    const SettingsAttribute* FindAttribute(const IdString& key) const;
    // The value text, or g_EmptyString.
    const std::string& GetAttribute(const IdString& key) const;

    // Deep copy into target: its name, copies of the children (under their keys) and the attributes.
    void CopyTo(CSettingsGroup& target) const;
    // The name and the attributes into target, no children.
    void CopyAttributesTo(CSettingsGroup& target) const;
    // The key one of the children was recorded under; the empty key for an unnamed or foreign child.
    CSettingsKey KeyOf(const CSettingsGroup& child) const;

    // Read forms leave the output unchanged when the attribute is absent or its number does not convert;
    // Get forms then answer their default. An empty value reads as 0 for every number.
    bool ReadString(const IdString& key, std::string& out) const;
    const std::string& GetString(const IdString& key) const { return GetAttribute(key); }
    bool ReadWString(const IdString& key, std::u16string& out) const;
    std::u16string GetWString(const IdString& key) const;
    bool ReadInt(const IdString& key, int32_t& out) const;
    int32_t GetAttributeInt(const IdString& key, int32_t defaultValue = 0) const;
    uint32_t GetUnsigned(const IdString& key) const;
    bool ReadFloat(const IdString& key, float& out) const;
    float GetFloat(const IdString& key) const;
    // True exactly for "true".
    bool ReadBool(const IdString& key, bool& out) const;
    bool GetBool(const IdString& key) const;
    bool ReadColor(const IdString& key, CColor& out) const;
    // Absent: the colour of an empty text, (0, 0, 0, 0).
    CColor GetColor(const IdString& key) const;
    // "%f %f" and "%i %i"; a number that cannot be read stays 0, and so does a non-finite one (logged).
    std::array<float, 2> GetFloatVector(const IdString& key) const;
    // As GetFloatVector; false when a number read was not finite.
    bool ReadFloatVector(const IdString& key, std::array<float, 2>& out) const;
    std::array<int32_t, 2> GetIntVector(const IdString& key) const;
    IdString GetAttributeId(const IdString& key) const;

private:
    template <typename Match> CSettingsGroup* FindInChildren(const Match& match, bool recursive) const;
    template <typename T> bool ReadNumber(const IdString& key, T& out) const;

    CSettingsKey m_Name;
    CSettingsGroup* m_Parent = nullptr;
    size_t m_IndexInParent = 0;
    ChildList m_Children;
    std::pmr::vector<std::pair<CSettingsKey, Ptr>> m_NamedChildren;
    AttributeList m_Attributes;
};

// Stands in for a group that was not found, so that every getter answers its default.
extern CSettingsGroup g_EmptySettingsGroup;
extern const std::string g_EmptyString;
extern const IdString g_EmptyId;

} // namespace vx::core
