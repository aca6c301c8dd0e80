/*
 * Opens, validates and searches a pack file through a memory mapping. Open checks the file,
 * records its path and id and unmaps it again, so Map has to succeed before lookups or listings
 * find anything. Both go through MapChecked, which publishes the view and builds the index only
 * for a file that passed validation. Lookups use the hash index, while listings scan the entry
 * table against a mask. Data handed out for an entry lives no longer than the mapping.
 */
#include "vx/fs/GamePack.h"

#include "vx/fs/FileManager.h"
#include "vx/misc/Log.h"
#include "vx/misc/TextConversion.h"

#include <array>

namespace vx::fs
{
namespace
{

constexpr const char* s_Category = "gamepack";

using EFault = CGamePackView::EFault;

struct SFaultText
{
    EFault fault;
    const char* format; // takes the entry index
};

// A header fault has no row, because LogInvalid reports it separately by its three fields.
constexpr std::array<SFaultText, 6> s_EntryFaults{{
    {EFault::NameTooLong, "entry %u: name longer than 111 units"},
    {EFault::WrongCapacity, "entry %u: name capacity is not 112"},
    {EFault::ZeroHash, "entry %u: name hash is 0"},
    {EFault::WrongHash, "entry %u: name hash does not match the name"},
    {EFault::Unsorted, "entry %u: name does not sort after the previous entry's"},
    {EFault::TableOutside, "entry table of %u entries does not fit in the file"},
}};

void LogInvalid(const CPathString& path, const CGamePackView& view, const CGamePackView::SValidation& result)
{
    VX_LOG(s_Category, misc::LogError, "%s is invalid", misc::ToUtf8(path.Text()).c_str());
    if (result.fault == EFault::Header)
    {
        VX_LOG(s_Category, misc::LogError, "magic: 0x%08X, expect: 0x%08X", view.GetMagic(),
               CGamePackView::Magic);
        VX_LOG(s_Category, misc::LogError, "pack_size: 0x%08X, expect: 0x%08X", view.GetPackSize(),
               static_cast<uint32_t>(view.GetSize()));
        VX_LOG(s_Category, misc::LogError, "char_size: 0x%08X, expect: 0x%08X", view.GetCharSize(),
               CGamePackView::CharSize);
        return;
    }
    for (const SFaultText& text : s_EntryFaults)
    {
        // TableOutside concerns the table as a whole, so its text receives the entry count instead
        // of an index.
        if (text.fault == result.fault)
            VX_LOG(s_Category, misc::LogError, text.format,
                   result.fault == EFault::TableOutside ? view.GetEntryCount() : result.entry);
    }
}

// Copies `text` into a name with '\' turned into '/'.
std::u16string WithForwardSlashes(std::u16string_view text)
{
    std::u16string copy(text);
    for (char16_t& unit : copy)
    {
        if (unit == u'\\')
            unit = u'/';
    }
    return copy;
}

// The mask matching of pack listings: a single forward pass that never backtracks, so '*' runs up to the
// first occurrence of the character after it and always takes at least one character.
bool MatchesMask(std::u16string_view mask, std::u16string_view name)
{
    enum class EKind
    {
        Other,
        Star,
        Question
    };
    // Reading past the end gives 0, so comparing the two positions after the loop tests whether
    // mask and name ran out together.
    const auto at = [](std::u16string_view text, std::size_t i) { return i < text.size() ? text[i] : u'\0'; };
    std::size_t m = 0;
    std::size_t n = 0;
    std::size_t afterStar = 0;
    EKind last = EKind::Other;
    while (m < mask.size() && n < name.size())
    {
        const char16_t maskUnit = mask[m];
        if (maskUnit == u'*')
        {
            last = EKind::Star;
            afterStar = m + 1;
            // The star takes this character first and then checks whether the next one ends its
            // run. "*.txt" matches "a.txt", but not "a.b.txt": the star stops at the first dot and
            // 't' then meets 'b'. ".txt" fails as well, since the star consumes its only dot.
            ++n;
            if (at(name, n) == at(mask, m + 1))
                ++m;
        }
        else if (maskUnit == u'?')
        {
            last = EKind::Question;
            ++n;
            ++m;
        }
        else
        {
            last = EKind::Other;
            if (maskUnit != name[n])
                return false;
            ++n;
            ++m;
        }
    }
    switch (last)
    {
    case EKind::Star:
        // The name ran out while the star was still taking characters, which is a match only if
        // nothing follows the star: "a*" accepts "abc", but "a*b" rejects "axx".
        return at(name, n) == at(mask, afterStar);
    case EKind::Question:
    case EKind::Other:
        break;
    }
    return at(name, n) == at(mask, m);
}

// The lookup key: the caller's name with 'A'-'Z' lowered, hashed once. Stored names are never hashed.
struct SKey
{
    explicit SKey(const GamePackName& name) : length(static_cast<uint16_t>(name.Length()))
    {
        const char16_t* text = name.CStr();
        for (uint16_t i = 0; i < length; ++i)
            units[i] = CGamePackView::LowerNameUnit(text[i]);
        // Hashed after lowering, so differences in the case of 'A' to 'Z' do not matter. The
        // length is in bytes: a name of 5 units hashes 10 bytes.
        hash = GamePackName::ComputeHash(units, length * sizeof(char16_t));
    }

    std::u16string_view Text() const { return {units, length}; }

    char16_t units[CGamePackView::MaxNameLength];
    uint16_t length;
    uint16_t hash;
};

} // namespace

CGamePack::~CGamePack()
{
    Unmap();
}

bool CGamePack::Open(const CPathString& path)
{
    // The id needs only the file name, so a name that is too long fails before the file is
    // touched.
    const std::optional<IdString> id = MakeId(path);
    if (!id || !MapChecked(path))
        return false;
    for (uint32_t entry = 0; entry < m_View.GetEntryCount(); ++entry)
    {
        // A bad data range costs only this entry and not the whole pack; ListMatching applies the
        // same test.
        if (!m_View.IsDataInside(entry))
            VX_LOG(s_Category, misc::LogError, "%s: entry '%s' has data outside the file and is left out",
                   misc::ToUtf8(path.Text()).c_str(), misc::ToUtf8(m_View.GetName(entry)).c_str());
    }
    m_Path = path;
    m_Id = *id;
    // The mapping served only for the checks. The stored path lets Map bring it back later.
    Unmap();
    return true;
}

// Does nothing when the pack is already mapped. Otherwise validation runs again in full, so a file
// that changed since Open is checked anew.
bool CGamePack::Map()
{
    return IsMapped() || MapChecked(m_Path);
}

// The view points into the mapping and the index was built from it, so all three are reset
// together. Data obtained from GetEntryData must not be used afterwards.
void CGamePack::Unmap()
{
    if (IsMapped())
        CFileManager::Instance().UnmapFile(m_Data);
    m_Data = CFileData();
    m_View = CGamePackView();
    m_Index.Clear();
}

bool CGamePack::MapChecked(const CPathString& path)
{
    CFileData data;
    if (!CFileManager::Instance().MapFile(path, data))
        return false;
    const CGamePackView view(data.data, data.size);
    const CGamePackView::SValidation result = view.Validate();
    if (result.fault != EFault::None)
    {
        LogInvalid(path, view, result);
        CFileManager::Instance().UnmapFile(data);
        return false;
    }
    // Reached only after validation, so a rejected file leaves the members as they were.
    m_Data = data;
    m_View = view;
    m_Index.Build(m_View);
    return true;
}

// An unmapped pack gives the same answer as one that lacks the name.
std::optional<uint32_t> CGamePack::FindEntry(const GamePackName& name) const
{
    if (!IsMapped())
        return std::nullopt;
    const SKey key(name);
    return m_Index.Find(m_View, key.Text(), key.hash);
}

// Returns a window into the mapping, not a copy. The kind FileDataView makes UnmapFile ignore it,
// so releasing an entry cannot unmap the pack. The pack must be mapped and entry must be a valid
// index.
CFileData CGamePack::GetEntryData(uint32_t entry) const
{
    CFileData data;
    data.data = m_View.GetData() + m_View.GetDataOffset(entry);
    data.size = m_View.GetDataSize(entry);
    data.kind = FileDataView;
    return data;
}

std::vector<CFileEntry> CGamePack::List(const GamePackName& mask) const
{
    // Only the slashes of the mask are adapted. Its case is kept, so a capital letter in it finds
    // no lower case name.
    return ListMatching(WithForwardSlashes(mask.Text()));
}

std::vector<CFileEntry> CGamePack::ListMatching(std::u16string_view pattern) const
{
    std::vector<CFileEntry> found;
    if (!IsMapped())
        return found;
    for (uint32_t entry = 0; entry < m_View.GetEntryCount(); ++entry)
    {
        // Stored names are lower case with '/' separators already.
        std::u16string name = m_View.GetName(entry);
        if (m_View.IsDataInside(entry) && MatchesMask(pattern, name))
            found.push_back(CFileEntry{CPathString(std::move(name)), 0});
    }
    return found;
}

std::vector<CFileEntry> CGamePack::FindFiles(const GamePackName& folder, const GamePackName& mask,
                                             bool recursive) const
{
    std::u16string top = WithForwardSlashes(folder.Text());
    if (!top.empty() && top.back() == u'/')
        top.pop_back();
    if (top == u".")
        top.clear();
    const std::u16string prefix = top.empty() ? std::u16string() : top + u"/";
    std::vector<CFileEntry> found = ListMatching(prefix + WithForwardSlashes(mask.Text()));
    if (recursive)
        return found;
    std::erase_if(found,
                  [&top](const CFileEntry& entry)
                  {
                      const std::u16string& name = entry.path.Text();
                      const std::size_t slash = name.find_last_of(u'/');
                      const std::u16string_view parent = slash == std::u16string::npos
                                                             ? std::u16string_view()
                                                             : std::u16string_view(name).substr(0, slash);
                      return parent != top;
                  });
    return found;
}

// Hands out the queued ids one per call, first in first out; once the queue is empty, id is left
// untouched.
bool CGamePack::PopPackageId(IdString& id)
{
    if (m_PackageIds.empty())
        return false;
    id = m_PackageIds.front();
    m_PackageIds.pop_front();
    return true;
}

std::optional<IdString> CGamePack::MakeId(const CPathString& path)
{
    const std::string name = misc::WideToAnsi(misc::GetFileName(path.Text()).Text());
    // The name must be strictly shorter than StringLen. Refusing it rather than cutting it keeps
    // two long names with the same beginning from sharing an id.
    if (name.size() >= IdString::StringLen)
    {
        detail::ReportTooLong(s_Category, name, IdString::StringLen);
        return std::nullopt;
    }
    return IdString(name.c_str());
}

} // namespace vx::fs
