/*
 * Builds a string source from a file of the chosen language. Create maps the file, parses it into
 * m_Table, unmaps it and lets m_Strings adopt the table; GetString then looks ids up in m_Strings.
 */
#include "Misc/StringsProxy.h"

#include "Misc/GameSettings.h"

#include "vx/fs/FileManager.h"
#include "vx/misc/Log.h"
#include "vx/misc/TextConversion.h"

namespace game
{
namespace
{
constexpr const char* s_Category = "game";
} // namespace

std::shared_ptr<CStringsProxy> CStringsProxy::Create()
{
    return Create(GetLanguageFolder().Join(u"properties/strings.xml"));
}

std::shared_ptr<CStringsProxy> CStringsProxy::Create(const vx::CPathString& path)
{
    vx::fs::CFileManager& files = vx::fs::CFileManager::Instance();
    if (!files.isPathExists(path))
        return nullptr;

    const std::string name = vx::misc::ToUtf8(path.Text());
    vx::fs::CFileData data;
    if (!files.MapFile(path, data))
    {
        VX_LOG(s_Category, vx::misc::LogWarning,
               "Strings file %s cannot be read; the packages' strings serve", name.c_str());
        return nullptr;
    }
    // std::make_shared cannot reach the private constructor.
    std::shared_ptr<CStringsProxy> proxy(new CStringsProxy());
    const bool parsed =
        vx::res::ParseStringTable(proxy->m_Table, reinterpret_cast<const char*>(data.data), data.size, false);
    // Unmapped before the result is tested, so the failure path releases the mapping too; the
    // parser has read the bytes by then.
    files.UnmapFile(data);
    if (!parsed || proxy->m_Table.offsets.empty())
    {
        VX_LOG(s_Category, vx::misc::LogWarning,
               "Strings file %s holds no string table; the packages' strings serve", name.c_str());
        return nullptr;
    }
    // The table has to be complete before this, since m_Strings works over its block.
    proxy->m_Strings.Adopt(proxy->m_Table);
    return proxy;
}

const char16_t* CStringsProxy::GetString(int32_t id)
{
    return m_Strings.Find(id);
}

} // namespace game
