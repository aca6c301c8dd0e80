/*
 * Implements a tree of settings elements, each with a name, ordered children and text attributes
 * kept sorted by key text. AddChild puts a child in m_Children, also in m_NamedChildren when its
 * key is not empty, and records the parent and index that NextSibling uses. The typed readers look
 * the text up through FindAttribute and convert it anew on each call. Numbers that cannot be used
 * are logged by ReportBadNumber, once for each element, key and value.
 */
#include "vx/core/SettingsGroup.h"

#include "vx/misc/Log.h"
#include "vx/misc/TextConversion.h"

#include <algorithm>
#include <boost/lexical_cast/try_lexical_convert.hpp>
#include <cmath>
#include <cstdio>
#include <type_traits>
#include <unordered_set>

namespace vx::core
{

const std::string g_EmptyString;
const IdString g_EmptyId;
CSettingsGroup g_EmptySettingsGroup;

namespace
{
bool KeyTextLess(CSettingsKey a, CSettingsKey b)
{
    return a.Text() < b.Text();
}

// Getters run every frame: each bad value of an element's attribute is reported once per run.
void ReportBadNumber(std::string_view element, const IdString& key, const std::string& value)
{
    static auto* s_Reported = new std::unordered_set<std::string>();
    std::string seen(element);
    // The '\0' separators keep element "ab" with key "c" apart from element "a" with key "bc".
    seen.append(1, '\0').append(key.CStr()).append(1, '\0').append(value);
    if (s_Reported->insert(std::move(seen)).second)
        misc::CLog::Instance().Message("xml", misc::LogWarning,
                                       "Element \"%.*s\" attribute \"%s\" value \"%s\" is not a number",
                                       static_cast<int>(element.size()), element.data(), key.CStr(),
                                       value.c_str());
}

// Floats must be finite: "nan" and "inf" read as numbers but poison every size and position they reach.
template <typename T> bool IsUsable(T value)
{
    if constexpr (std::is_floating_point_v<T>)
        return std::isfinite(value);
    else
        return true;
}
} // namespace

CSettingsGroup::CSettingsGroup() : CSettingsGroup(IdString()) {}

CSettingsGroup::CSettingsGroup(const IdString& name, std::pmr::memory_resource* memory)
    : m_Name(InternKey(name)), m_Children(memory), m_NamedChildren(memory), m_Attributes(memory)
{
}

CSettingsGroup::~CSettingsGroup()
{
    // A whole tree's values go back together: one collection after the outermost group, not one each
    // time a tenth of the pool has fallen free on the way.
    const CSettingsValuePool::CBulkRelease bulk(CSettingsValuePool::Instance());
    // Members are destroyed only after this body ends, when bulk is already gone. Clearing the
    // containers here makes their values go back while bulk still holds off the collection.
    m_Attributes.clear();
    m_NamedChildren.clear();
    m_Children.clear();
}

void CSettingsGroup::AddChild(const IdString& key, const Ptr& child)
{
    AddChild(InternKey(key), child);
}

void CSettingsGroup::AddChild(CSettingsKey key, const Ptr& child)
{
    child->m_Parent = this;
    // Must be read before push_back: the current size is the slot the child is about to take.
    child->m_IndexInParent = m_Children.size();
    m_Children.push_back(child);
    if (key.Size() > 0)
        m_NamedChildren.emplace_back(key, child);
}

size_t CSettingsGroup::CountChildren(const IdString& name) const
{
    // An empty name means no filter, so unnamed children are not counted separately.
    if (name.IsEmpty())
        return m_Children.size();
    return std::count_if(m_Children.begin(), m_Children.end(),
                         [&](const Ptr& child) { return child->m_Name.Equals(name); });
}

// Searches depth first: a child is tested before its descendants, and its whole subtree before the
// next sibling. With recursive set, a deep match under the first child therefore wins over a
// direct match in the second.
template <typename Match>
CSettingsGroup* CSettingsGroup::FindInChildren(const Match& match, bool recursive) const
{
    for (const Ptr& child : m_Children)
    {
        if (match(*child))
            return child.get();
        if (recursive && !child->m_Children.empty())
        {
            if (CSettingsGroup* found = child->FindInChildren(match, true))
                return found;
        }
    }
    return nullptr;
}

CSettingsGroup* CSettingsGroup::FindChild(const IdString& name, bool recursive) const
{
    return FindInChildren([&](const CSettingsGroup& group) { return group.m_Name.Equals(name); }, recursive);
}

// Compares the key given to AddChild, not the group's own m_Name. The recursion goes down only
// through keyed children, so a keyed group below an unkeyed one is not reached.
CSettingsGroup* CSettingsGroup::FindNamedChild(const IdString& key, bool recursive) const
{
    for (const auto& [childKey, child] : m_NamedChildren)
    {
        if (childKey.Equals(key))
            return child.get();
        if (recursive && !child->m_Children.empty())
        {
            if (CSettingsGroup* found = child->FindNamedChild(key, true))
                return found;
        }
    }
    return nullptr;
}

CSettingsGroup* CSettingsGroup::FindChildByAttribute(const IdString& name, const IdString& attributeKey,
                                                     std::string_view value, bool recursive) const
{
    return FindInChildren(
        [&](const CSettingsGroup& group)
        {
            const SettingsAttribute* attribute =
                group.m_Name.Equals(name) ? group.FindAttribute(attributeKey) : nullptr;
            // A missing attribute never matches, not even when value is empty.
            return attribute && attribute->value.Text() == value;
        },
        recursive);
}

CSettingsGroup* CSettingsGroup::FirstChild() const
{
    return m_Children.empty() ? nullptr : m_Children.front().get();
}

CSettingsGroup* CSettingsGroup::NextSibling() const
{
    // A group with an empty name reports no next sibling, whatever its place in the parent. The
    // stored index is right as long as the parent's children are only appended, never reordered.
    if (!m_Parent || m_Name.Size() == 0 || m_IndexInParent + 1 >= m_Parent->m_Children.size())
        return nullptr;
    return m_Parent->m_Children[m_IndexInParent + 1].get();
}

void CSettingsGroup::AddAttribute(const IdString& key, std::string_view value)
{
    // Inserting after every entry with the same key text keeps the vector as a stable sort would.
    SettingsAttribute attribute{InternKey(key), CSettingsRefCountedConstString(value)};
    const auto at = std::upper_bound(m_Attributes.begin(), m_Attributes.end(), attribute.key,
                                     [](CSettingsKey wanted, const SettingsAttribute& entry)
                                     { return KeyTextLess(wanted, entry.key); });
    m_Attributes.insert(at, std::move(attribute));
}

void CSettingsGroup::AddAttributeText(const char* key, const char* value)
{
    AddAttribute(IdString(key), value);
}

void CSettingsGroup::SetAttribute(const IdString& key, std::string_view value)
{
    for (SettingsAttribute& attribute : m_Attributes)
    {
        if (attribute.key.Equals(key))
        {
            // Only the value changes, so the entry keeps its place in the key order and nothing
            // has to be sorted again.
            attribute.value = CSettingsRefCountedConstString(value);
            return;
        }
    }
    AddAttribute(key, value);
}

void CSettingsGroup::RemoveAttribute(const IdString& key)
{
    std::erase_if(m_Attributes,
                  [&](const SettingsAttribute& attribute) { return attribute.key.Equals(key); });
}

// This exact halving decides which of several entries with the same key is found.
const SettingsAttribute* CSettingsGroup::FindAttribute(const IdString& key) const
{
    const auto n = static_cast<ptrdiff_t>(m_Attributes.size());
    ptrdiff_t lo = 0;
    if (n >= 2)
    {
        ptrdiff_t hi = n - 1;
        // Any hit ends the search at once, so it need not be the first of equal keys. Example:
        // with keys a, b, b, b, c and wanted key b, lo is 0 and hi is 4, so mid is 2 and the
        // second b is returned.
        while (lo <= hi)
        {
            const ptrdiff_t mid = (lo + hi) / 2;
            const SettingsAttribute& entry = m_Attributes[mid];
            if (entry.key.Equals(key))
                return &entry;
            if (entry.key.Text() <= key.Text())
                lo = mid + 1;
            else
                hi = mid - 1;
        }
    }
    // With a single attribute the loop above is skipped and lo is still 0, so this test does the
    // whole search. With none, lo < n fails before anything is read.
    if (lo < n && m_Attributes[lo].key.Equals(key))
        return &m_Attributes[lo];
    return nullptr;
}

const std::string& CSettingsGroup::GetAttribute(const IdString& key) const
{
    const SettingsAttribute* attribute = FindAttribute(key);
    // A missing attribute and an empty one look the same to the caller; ReadString tells them
    // apart by its result.
    return attribute ? attribute->value.Text() : g_EmptyString;
}

// Makes a deep copy: each child is copied into a new group and appended after the children the
// target already has, while the target's name and attributes are replaced. The target must not be
// this group, because AddChild would then grow the vector being walked.
void CSettingsGroup::CopyTo(CSettingsGroup& target) const
{
    for (const Ptr& child : m_Children)
    {
        auto copy = std::make_shared<CSettingsGroup>();
        child->CopyTo(*copy);
        target.AddChild(KeyOf(*child), copy);
    }
    CopyAttributesTo(target);
}

void CSettingsGroup::CopyAttributesTo(CSettingsGroup& target) const
{
    target.m_Name = m_Name;
    target.m_Attributes = m_Attributes;
}

CSettingsKey CSettingsGroup::KeyOf(const CSettingsGroup& child) const
{
    const auto named = std::find_if(m_NamedChildren.begin(), m_NamedChildren.end(),
                                    [&](const auto& entry) { return entry.second.get() == &child; });
    // A child without a key yields the empty key, which makes AddChild in CopyTo leave the copy
    // out of m_NamedChildren as well.
    return named != m_NamedChildren.end() ? named->first : InternKey(g_EmptyId);
}

bool CSettingsGroup::ReadString(const IdString& key, std::string& out) const
{
    const SettingsAttribute* attribute = FindAttribute(key);
    if (attribute)
        out = attribute->value.Text();
    return attribute != nullptr;
}

bool CSettingsGroup::ReadWString(const IdString& key, std::u16string& out) const
{
    const SettingsAttribute* attribute = FindAttribute(key);
    if (attribute)
        out = misc::AnsiToWide(attribute->value.Text());
    return attribute != nullptr;
}

std::u16string CSettingsGroup::GetWString(const IdString& key) const
{
    return misc::AnsiToWide(GetAttribute(key));
}

// The whole text must be a number of T (no spaces, no trailing characters, no overflow).
template <typename T> bool CSettingsGroup::ReadNumber(const IdString& key, T& out) const
{
    const SettingsAttribute* attribute = FindAttribute(key);
    if (!attribute)
        return false;
    const std::string& text = attribute->value.Text();
    // Empty text counts as zero and as success. It is handled before the conversion, which would
    // reject it.
    if (text.empty())
    {
        out = 0;
        return true;
    }
    T value{};
    if (!boost::conversion::try_lexical_convert(text, value) || !IsUsable(value))
    {
        ReportBadNumber(m_Name.Text(), key, text);
        return false;
    }
    out = value;
    return true;
}

bool CSettingsGroup::ReadInt(const IdString& key, int32_t& out) const
{
    return ReadNumber(key, out);
}

int32_t CSettingsGroup::GetAttributeInt(const IdString& key, int32_t defaultValue) const
{
    // ReadNumber writes its output only on success, so the parameter doubles as the result. A
    // missing attribute or "12x" returns the default, but an empty attribute returns 0.
    ReadNumber(key, defaultValue);
    return defaultValue;
}

uint32_t CSettingsGroup::GetUnsigned(const IdString& key) const
{
    uint32_t value = 0;
    ReadNumber(key, value);
    return value;
}

bool CSettingsGroup::ReadFloat(const IdString& key, float& out) const
{
    return ReadNumber(key, out);
}

float CSettingsGroup::GetFloat(const IdString& key) const
{
    float value = 0;
    ReadNumber(key, value);
    return value;
}

bool CSettingsGroup::ReadBool(const IdString& key, bool& out) const
{
    const SettingsAttribute* attribute = FindAttribute(key);
    // Only the exact text "true" gives true. "1" or "TRUE" sets out to false, and the method still
    // returns true because the attribute exists.
    if (attribute)
        out = attribute->value.Text() == "true";
    return attribute != nullptr;
}

bool CSettingsGroup::GetBool(const IdString& key) const
{
    bool value = false;
    ReadBool(key, value);
    return value;
}

bool CSettingsGroup::ReadColor(const IdString& key, CColor& out) const
{
    const SettingsAttribute* attribute = FindAttribute(key);
    if (attribute)
        out = ParseColorString(attribute->value.Text().c_str());
    return attribute != nullptr;
}

CColor CSettingsGroup::GetColor(const IdString& key) const
{
    // Unlike ReadColor, which leaves its output alone when the attribute is missing, this parses
    // the empty string in that case.
    return ParseColorString(GetAttribute(key).c_str());
}

bool CSettingsGroup::ReadFloatVector(const IdString& key, std::array<float, 2>& out) const
{
    const std::string& text = GetAttribute(key);
    // Cleared first because sscanf stops at the first part it cannot read and leaves the rest
    // untouched: "3" gives {3, 0}. Missing attributes and partly numeric text thus succeed, unlike
    // in ReadNumber. Only a component that is not finite fails: "inf 2" is reported and becomes
    // {0, 2}.
    out = {};
    std::sscanf(text.c_str(), "%f %f", &out[0], &out[1]);
    if (std::all_of(out.begin(), out.end(), [](float component) { return std::isfinite(component); }))
        return true;
    ReportBadNumber(m_Name.Text(), key, text);
    for (float& component : out)
        component = std::isfinite(component) ? component : 0.0f;
    return false;
}

std::array<float, 2> CSettingsGroup::GetFloatVector(const IdString& key) const
{
    std::array<float, 2> vector{};
    ReadFloatVector(key, vector);
    return vector;
}

std::array<int32_t, 2> CSettingsGroup::GetIntVector(const IdString& key) const
{
    std::array<int32_t, 2> vector{};
    // %i takes the base from the prefix, so "0x10 010" gives 16 and 8. Parts that cannot be read
    // stay 0.
    std::sscanf(GetAttribute(key).c_str(), "%i %i", &vector[0], &vector[1]);
    return vector;
}

IdString CSettingsGroup::GetAttributeId(const IdString& key) const
{
    return IdString(std::string_view(GetAttribute(key)));
}

} // namespace vx::core
