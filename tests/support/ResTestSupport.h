#pragma once

#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "vx/fs/FileAccessProviders.h"
#include "vx/fs/GamePackManager.h"
#include "vx/misc/String.h"
#include "vx/res/ResourceEnvironment.h"
#include "vx/res/ResourceFactory.h"
#include "vx/res/ResourceManager.h"
#include "vx/res/XmlAssetDesc.h"
#include "vxpkg/PackageWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace vx::test
{

// Files below a root folder, mapped PROT_READ so that any write into a package faults. Installed as the
// resource environment while alive.
class CMappedFilesEnvironment final : public res::IResourceEnvironment
{
public:
    explicit CMappedFilesEnvironment(std::filesystem::path root);
    ~CMappedFilesEnvironment() override;

    bool ReadFile(const CPathString& path, fs::CFileData& out) override;
    void ReleaseFileData(fs::CFileData& data) override;
    std::vector<CPathString> FindFiles(const CPathString& folder, std::u16string_view mask) override;
    IdString GetDefaultResourceProfile() override { return defaultProfile; }

    // A read-only mapping of bytes written to a file of its own (kind "view": the caller keeps it).
    fs::CFileData MapReadOnly(const std::vector<uint8_t>& bytes);

    IdString defaultProfile;
    int liveMappings = 0;

private:
    std::filesystem::path Resolve(const CPathString& path) const;
    bool MapFile(const std::filesystem::path& path, fs::CFileData& out);

    std::filesystem::path m_Root;
    std::vector<fs::CFileData> m_Views;
    int m_ViewFiles = 0;
};

// Records what the manager and packages ask of it; accepts every asset of its types it does not hold.
class CRecordingFactory final : public res::CResourceFactory
{
public:
    struct SEvent
    {
        int frame;
        std::string event; // "new", "release", "release-all", "update"
        std::string id;
        bool operator==(const SEvent&) const = default;
    };

    CRecordingFactory(std::initializer_list<const IdString*> typeNames, const int& frame)
        : CResourceFactory(typeNames), m_Frame(frame)
    {
    }
    ~CRecordingFactory() override { ReleaseAll(); }

    res::Result OnNewResource(const res::CAssetRecordView& record,
                              std::unique_ptr<res::CAssetData> data) override;
    bool HasResource(const IdString& assetId) const override
    {
        return held.count(std::string(assetId.Text()));
    }
    std::unique_ptr<res::CXmlAssetDesc> CreateAssetDesc(const IdString&, const IdString&,
                                                        const IdString&) override
    {
        return nullptr;
    }
    res::Result ReleaseResource(const IdString& assetId) override;
    res::Result ReleaseAll() override;
    void Update() override { events.push_back({m_Frame, "update", ""}); }

    // Events of one kind, ids only.
    std::vector<std::string> Ids(const std::string& event) const;

    std::vector<SEvent> events;
    std::set<std::string> held;
    // The data of every accepted asset: id -> blocks as strings.
    std::vector<std::pair<std::string, std::vector<std::string>>> received;

private:
    const int& m_Frame;
};

// The manager as g_ResourceManager while alive.
class CInstalledManager
{
public:
    CInstalledManager() : manager(std::make_unique<res::CResourceManager>())
    {
        g_ResourceManager = manager.get();
    }
    ~CInstalledManager()
    {
        manager.reset();
        g_ResourceManager = nullptr;
    }
    std::unique_ptr<res::CResourceManager> manager;
};

// The packs of the game folder the build makes, opened through its folder providers; their packages are
// registered with `registrar`.
class CBuiltGamePacks
{
public:
    explicit CBuiltGamePacks(fs::IPackageRegistrar* registrar);

    fs::CGamePackManager packs;

private:
    const fs::CFileAccessProviders m_Providers;
};

// A manager installed over read-only mapped files of a fresh folder, with the log captured.
class CResTest : public testing::Test
{
protected:
    res::CResourceManager& Manager() { return *m_Installed.manager; }

    CTempDir m_Temp;
    CMappedFilesEnvironment m_Env{m_Temp.Path()};
    CInstalledManager m_Installed;
    int m_Frame = 0;
    CLogCapture m_Log;
};

// One asset of a test package: a plain head record (type, id, files) and its blocks.
tools::SPackageAsset MakeAsset(const IdString& type, const char* id, const IdString& packageId,
                               const char* block0 = "data", const char* block1 = nullptr);
// A package of one profile "Windows" with the given assets.
tools::SPackageContent MakePackage(const char* id, std::vector<tools::SPackageAsset> assets);

} // namespace vx::test
