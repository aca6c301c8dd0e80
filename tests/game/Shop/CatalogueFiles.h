#pragma once

#include "support/FactoryTestSupport.h"
#include "support/ScopedGlobal.h"
#include "support/TextFiles.h"

#include "vx/res/ResourceManager.h"
#include "vx/res/ResourceNames.h"
#include "vx/res/factories/FilesFactory.h"

#include <filesystem>
#include <string>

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

// A files factory of its own holding the game's "shop" and "houses" of the data folder, made once and kept to
// the end of the process. It is registered with a resource manager of its own, so that it never takes the
// place of the running files factory in the resource manager's table.
inline vx::res::CFilesFactory& GameCatalogueFactory()
{
    static vx::res::CResourceManager* const aside = new vx::res::CResourceManager();
    static vx::res::CFilesFactory* const factory = []
    {
        vx::res::CResourceManager* const running = g_ResourceManager;
        g_ResourceManager = aside;
        auto* const made = new vx::res::CFilesFactory();
        for (const char* name : {"shop", "houses"})
        {
            const std::string body = vx::test::ReadXmlBody(std::filesystem::path(VX_DATA_SOURCE) / "main" /
                                                           "config" / (std::string(name) + ".xml"));
            (void)made->OnNewResource(vx::test::CFactoryRecord(vx::res::AssetTypeFile, name, "file.xml").View(),
                                      vx::test::ArrayData(vx::test::XmlText(body)));
        }
        g_ResourceManager = running;
        return made;
    }();
    return *factory;
}

} // namespace game::test
