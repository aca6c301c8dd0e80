#pragma once

#include "vxpkg/PackageBuilder.h"

#include "support/BinaryFiles.h"
#include "support/TempDir.h"
#include "vx/res/ResourceManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vx::test
{

// A package's sources in a temporary folder and a builder over them; the builder packs through the resource
// manager installed for the test.
class CPackageSourceTest : public testing::Test
{
protected:
    explicit CPackageSourceTest(std::string packageId) : m_PackageId(std::move(packageId))
    {
        g_ResourceManager = &m_Manager;
    }
    ~CPackageSourceTest() override { g_ResourceManager = nullptr; }

    // A source file at the path below the folder.
    void Write(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        const std::filesystem::path path = m_Temp.Path() / name;
        std::filesystem::create_directories(path.parent_path());
        WriteBinaryFile(path, bytes);
    }
    // The package's "manifest.xml": one profile "W" and the assets' elements.
    std::filesystem::path Manifest(const std::string& assets) const
    {
        const std::filesystem::path path = m_Temp.Path() / "manifest.xml";
        std::ofstream(path) << "<?xml version=\"1.0\"?>\n<package id=\"" << m_PackageId
                            << "\"><profile name=\"W\"/>" << assets << "</package>";
        return path;
    }

    const std::string m_PackageId;
    CTempDir m_Temp;
    res::CResourceManager m_Manager;
    tools::CPackageBuilder m_Builder;
};

} // namespace vx::test
