#pragma once

#include "vx/fs/FileData.h"
#include "vx/res/ExtStringsSource.h"
#include "vx/res/PackedStringTable.h"
#include "vx/res/ResourceFactory.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vx::res
{

struct CStringTable;

// Assets of types "Strings" (one table) and "Strings.2" (one table per language): numbered texts in the
// player's language. Later tables win over earlier ones; an external source wins over all.
class CStringsFactory final : public CResourceFactory
{
public:
    // Without a language code the UI language of the environment is used; `debug` logs every lookup.
    explicit CStringsFactory(std::optional<IdString> languageCode = std::nullopt, bool debug = false);
    ~CStringsFactory() override;

    // Never null: a miss gives "! string <id> is not found !" in one static buffer, valid until the next.
    const char16_t* GetString(int32_t id);
    // The text in a loaded table, or null.
    const char16_t* FindString(int32_t id) const;

    // "$<number>" replaced by GetString of the number, "$$" by "$" (see ExpandStringReferences).
    std::u16string ExpandReferences(std::u16string_view text);
    // UTF-8 text, widened first.
    std::u16string ExpandReferences(std::string_view text);
    // Null gives the empty text.
    std::u16string ExpandReferences(const char* text);

    void SetExtStringsSource(std::shared_ptr<IExtStringsSource> source) { m_ExtSource = std::move(source); }

    Result OnNewResource(const CAssetRecordView& record, std::unique_ptr<CAssetData> data) override;
    bool HasResource(const IdString& assetId) const override;
    // Always an owned "Strings.2" descriptor.
    std::unique_ptr<CXmlAssetDesc> CreateAssetDesc(const IdString& assetId, const IdString& profile,
                                                   const IdString& typeName) override;
    Result ReleaseResource(const IdString& assetId) override;
    Result ReleaseAll() override;

private:
    struct STable
    {
        IdString assetId;
        fs::CFileData block; // a view into a container is not owned
        CPackedStringTable strings;
    };

    // Appends a table and lets its strings win in the index.
    void AddTable(STable table);
    // The index again from every table, later ones winning (after a table went).
    void RebuildIndex();
    Result AddPackedTable(const IdString& assetId, const fs::CFileData& block);
    Result AddParsedTable(const IdString& assetId, CStringTable& parsed);
    Result AddContainer(const IdString& assetId, const fs::CFileData& container);
    std::vector<STable>::iterator FindTable(const IdString& assetId);

    std::vector<STable> m_Tables; // in load order
    // Every string id -> the text of the most recently loaded table that has it.
    std::unordered_map<int32_t, const char16_t*> m_Index;
    std::map<IdString, fs::CFileData, StringLess> m_Containers;
    IdString m_LanguageCode;
    bool m_Debug;
    std::shared_ptr<IExtStringsSource> m_ExtSource;
};

} // namespace vx::res

extern vx::res::CStringsFactory* g_StringsFactory;
