/*
 * Serves localized strings by numeric id from the loaded tables. OnNewResource turns an asset into
 * a table by one of three routes: a container from which one language is chosen, a prebuilt packed
 * table, or text parsed here. AddTable then enters its strings in m_Index, which GetString
 * searches after the optional external source. The index holds pointers to text owned by the
 * tables' blocks or by m_Containers, so releasing a table has to be followed by a rebuild of the
 * index.
 */
#include "vx/res/factories/StringsFactory.h"

#include "vx/fs/ReleaseFileData.h"
#include "vx/misc/FormatWide.h"
#include "vx/misc/Log.h"
#include "vx/misc/TextConversion.h"
#include "vx/res/ResourceNames.h"
#include "vx/res/StringReferences.h"
#include "vx/res/StringTable.h"
#include "vx/res/StringsAssetDesc.h"
#include "vx/res/StringsContainer.h"
#include "vx/res/UiLanguage.h"

#include <algorithm>

vx::res::CStringsFactory* g_StringsFactory = nullptr;

namespace vx::res
{
namespace
{

enum StringsType : size_t
{
    StringsTable = 0,
    StringsContainer = 1,
};

constexpr size_t s_MissTextCapacity = 255;

} // namespace

// The order of the two types matters: OnNewResource receives the position as typeIndex and
// compares it with StringsContainer. Without a language code the one from DetectUiLanguage is
// used.
CStringsFactory::CStringsFactory(std::optional<IdString> languageCode, bool debug)
    : CResourceFactory({&AssetTypeStrings, &AssetTypeStrings2}),
      m_LanguageCode(languageCode ? *languageCode : DetectUiLanguage()), m_Debug(debug)
{
}

CStringsFactory::~CStringsFactory()
{
    ReleaseAll();
    m_ExtSource.reset();
}

const char16_t* CStringsFactory::GetString(int32_t id)
{
    if (m_ExtSource)
    {
        if (const char16_t* text = m_ExtSource->GetString(id))
            return text;
    }
    const char16_t* text = FindString(id);
    if (m_Debug)
        VX_LOG("sre", misc::LogInfo, text ? "String %d - OK." : "String %d - failed.", id);
    if (text)
        return text;
    // Callers get a readable text instead of null. The buffer is shared, so the next miss
    // overwrites it and a caller that keeps the text must copy it.
    static char16_t s_MissText[s_MissTextCapacity];
    misc::FormatWideString(s_MissText, s_MissTextCapacity, u"! string %i is not found !", id);
    return s_MissText;
}

const char16_t* CStringsFactory::FindString(int32_t id) const
{
    const auto found = m_Index.find(id);
    return found == m_Index.end() ? nullptr : found->second;
}

void CStringsFactory::AddTable(STable table)
{
    // Assignment overwrites, so when two tables hold the same id, the one added last wins.
    table.strings.ForEachString([this](int32_t id, const char16_t* text) { m_Index[id] = text; });
    m_Tables.push_back(std::move(table));
}

void CStringsFactory::RebuildIndex()
{
    // Going through the tables in the order they were added keeps the last one winning. If A and B
    // both hold id 7, releasing B makes A's text for 7 visible again.
    m_Index.clear();
    for (const STable& table : m_Tables)
        table.strings.ForEachString([this](int32_t id, const char16_t* text) { m_Index[id] = text; });
}

std::u16string CStringsFactory::ExpandReferences(std::u16string_view text)
{
    // Resolving through GetString means the external source is asked first and an unknown id
    // expands to the not-found text.
    return ExpandStringReferences(text, [this](int32_t id) { return GetString(id); });
}

std::u16string CStringsFactory::ExpandReferences(std::string_view text)
{
    // The converted text is a temporary that lives until the call has returned, long enough for
    // the view on it.
    return ExpandReferences(std::u16string_view(misc::AnsiToWide(text)));
}

std::u16string CStringsFactory::ExpandReferences(const char* text)
{
    return text ? ExpandReferences(std::string_view(text)) : std::u16string();
}

Result CStringsFactory::OnNewResource(const CAssetRecordView& record, std::unique_ptr<CAssetData> data)
{
    const IdString& assetId = record.GetId();
    return HandleNewResource(
        record, std::move(data), "CCStringsFactory::OnNewResource called with invalid asset: ",
        [&](size_t typeIndex, std::unique_ptr<CAssetData>& taken)
        {
            const fs::CFileData block = taken && taken->blockCount > 0 ? taken->blocks[0] : fs::CFileData();
            const bool prebuilt = IsPrebuilt(record.Head().firstFile);
            Result result = ResOk;
            // Containers are accepted only in prebuilt form; the other type may be prebuilt or
            // plain text.
            if (typeIndex == StringsContainer)
            {
                if (!prebuilt)
                {
                    VX_LOG("strings", misc::LogError,
                           "Can not create strings asset '%s' from bindump without data.", assetId.CStr());
                    return ResNotFound;
                }
                result = AddContainer(assetId, block);
            }
            else if (prebuilt)
            {
                result = AddPackedTable(assetId, block);
            }
            else
            {
                CStringTable parsed;
                if (!ParseStringTable(parsed, reinterpret_cast<const char*>(block.data), block.size, false))
                    return ResRefused;
                // The parsed strings sit in an array of their own, so the source block is given up
                // too, unlike in the prebuilt cases.
                CAssetData::Destroy(std::move(taken), true);
                return AddParsedTable(assetId, parsed);
            }
            // On failure nothing is destroyed here, and taken still holds the data.
            if (result == ResOk)
                CAssetData::Destroy(std::move(taken), false); // the kept block stays
            return result;
        });
}

Result CStringsFactory::AddPackedTable(const IdString& assetId, const fs::CFileData& block)
{
    STable table{assetId, block, CPackedStringTable()};
    if (!table.strings.Read(block.data, block.size, assetId))
        return ResNotFound;
    AddTable(std::move(table));
    return ResOk;
}

Result CStringsFactory::AddParsedTable(const IdString& assetId, CStringTable& parsed)
{
    STable table{assetId, fs::CFileData(), CPackedStringTable()};
    // Adopt comes first because release() empties parsed.data. From then on the table's block
    // holds the array, to be freed by ReleaseResource or ReleaseAll.
    table.strings.Adopt(parsed);
    table.block = fs::CFileData{parsed.data.release(), parsed.size, fs::FileDataArray};
    AddTable(std::move(table));
    return ResOk;
}

Result CStringsFactory::AddContainer(const IdString& assetId, const fs::CFileData& container)
{
    if (!container.data || container.size == 0)
        return ResNotFound;
    CStringsContainer tables;
    if (tables.Read(container.data, container.size, assetId) != CStringsContainer::EResult::Ok)
        return ResNotFound;
    const CStringsContainer::STable* chosen = tables.Choose(m_LanguageCode);
    // The chosen table lies inside the container's memory, so its block is only a view;
    // m_Containers keeps the block that is really freed.
    STable table{assetId, fs::CFileData{chosen->data, chosen->size, fs::FileDataView}, CPackedStringTable()};
    if (!table.strings.Read(chosen->data, chosen->size, assetId))
        return ResNotFound;
    AddTable(std::move(table));
    // Stored only once the table has been read, so a failed read leaves neither a table nor a
    // container entry.
    m_Containers[assetId] = container;
    return ResOk;
}

std::vector<CStringsFactory::STable>::iterator CStringsFactory::FindTable(const IdString& assetId)
{
    return std::find_if(m_Tables.begin(), m_Tables.end(),
                        [&](const STable& table) { return table.assetId == assetId; });
}

bool CStringsFactory::HasResource(const IdString& assetId) const
{
    return std::any_of(m_Tables.begin(), m_Tables.end(),
                       [&](const STable& table) { return table.assetId == assetId; });
}

std::unique_ptr<CXmlAssetDesc> CStringsFactory::CreateAssetDesc(const IdString& assetId,
                                                                const IdString& profile, const IdString&)
{
    // The requested type name is ignored; the description gets AssetTypeStrings2 either way.
    return std::make_unique<CStringsAssetDesc>(AssetTypeStrings2, assetId, profile);
}

Result CStringsFactory::ReleaseResource(const IdString& assetId)
{
    const auto table = FindTable(assetId);
    if (table == m_Tables.end())
        return ResNotFound;
    fs::ReleaseFileData(&table->block);
    // The table must be gone before the rebuild, which would otherwise index text in the block
    // just released.
    m_Tables.erase(table);
    RebuildIndex();
    // Only assets added by AddContainer have an entry here. It goes last, since the table's view
    // pointed into it.
    const auto container = m_Containers.find(assetId);
    if (container != m_Containers.end())
    {
        fs::ReleaseFileData(&container->second);
        m_Containers.erase(container);
    }
    return ResOk;
}

Result CStringsFactory::ReleaseAll()
{
    for (STable& table : m_Tables)
        fs::ReleaseFileData(&table.block);
    // With no table left the index can simply be cleared instead of rebuilt.
    m_Tables.clear();
    m_Index.clear();
    for (auto& [id, container] : m_Containers)
        fs::ReleaseFileData(&container);
    m_Containers.clear();
    return ResOk;
}

} // namespace vx::res
