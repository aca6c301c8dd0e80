#pragma once

#include "support/FactoryTestSupport.h"
#include "support/ScopedGlobal.h"
#include "support/TextFiles.h"

#include "vx/res/ResourceNames.h"
#include "vx/res/factories/FilesFactory.h"

#include <filesystem>
#include <string>
#include <vector>

namespace game::test
{

// The resources "shop" and "houses" of a catalogue as the only file resources while the object lives;
// by default the game's own from the data folder. Its factory leaves the resource manager's table when it
// goes: not for tests over a loaded game folder.
class CCatalogueFiles
{
public:
    CCatalogueFiles() : CCatalogueFiles(ReadConfig("shop"), ReadConfig("houses")) {}
    CCatalogueFiles(const std::string& shop, const std::string& houses)
        : m_Offered(Offer("shop", shop) && Offer("houses", houses))
    {
    }
    CCatalogueFiles(const CCatalogueFiles&) = delete;
    CCatalogueFiles& operator=(const CCatalogueFiles&) = delete;

    // Whether the factory took both.
    bool IsOffered() const { return m_Offered; }

private:
    static std::string ReadConfig(const char* name)
    {
        return vx::test::ReadXmlBody(std::filesystem::path(VX_DATA_SOURCE) / "main" / "config" /
                                     (std::string(name) + ".xml"));
    }
    bool Offer(const char* name, const std::string& document)
    {
        return m_Factory.OnNewResource(vx::test::CFactoryRecord(vx::res::AssetTypeFile, name, "file.xml").View(),
                                       vx::test::ArrayData(vx::test::XmlText(document))) == vx::res::ResOk;
    }

    vx::res::CFilesFactory m_Factory;
    const vx::test::CScopedGlobal<vx::res::CFilesFactory> m_Global{g_FilesFactory, &m_Factory};
    const bool m_Offered;
};

// The game's own "shop" and "houses" of the data folder offered to the files factory while the object
// lives, unless it holds a "shop" already; they leave it again, so that packages loaded later bring theirs.
class CGameCatalogueOffer
{
public:
    CGameCatalogueOffer()
    {
        vx::res::CFilesFactory* const files = g_FilesFactory;
        if (!files || files->HasResource(vx::IdString("shop")))
            return;
        m_Files = files;
        for (const char* name : {"shop", "houses"})
        {
            const std::string body = vx::test::ReadXmlBody(std::filesystem::path(VX_DATA_SOURCE) / "main" / "config" /
                                                           (std::string(name) + ".xml"));
            if (!files->HasResource(vx::IdString(name)) &&
                files->OnNewResource(vx::test::CFactoryRecord(vx::res::AssetTypeFile, name, "file.xml").View(),
                                     vx::test::ArrayData(vx::test::XmlText(body))) == vx::res::ResOk)
                m_Offered.push_back(name);
        }
    }
    ~CGameCatalogueOffer()
    {
        for (const char* name : m_Offered)
            (void)m_Files->ReleaseResource(vx::IdString(name));
    }
    CGameCatalogueOffer(const CGameCatalogueOffer&) = delete;
    CGameCatalogueOffer& operator=(const CGameCatalogueOffer&) = delete;

private:
    vx::res::CFilesFactory* m_Files = nullptr;
    std::vector<const char*> m_Offered;
};

} // namespace game::test
