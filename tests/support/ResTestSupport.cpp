/*
 * Gives resource tests real files mapped into memory, a factory that logs what is asked of it, and
 * builders for small packages. The environment installs itself for its lifetime and hands out two
 * sorts of mapping: those from ReadFile go back through ReleaseFileData, those from MapReadOnly
 * stay until the environment ends. The factory notes each call with the current frame, so that a
 * test can compare order and timing.
 */
#include "support/ResTestSupport.h"

#include "vx/misc/TextConversion.h"
#include "vx/res/AssetDescHead.h"
#include "vx/res/ResourceNames.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vx::test
{

CMappedFilesEnvironment::CMappedFilesEnvironment(std::filesystem::path root) : m_Root(std::move(root))
{
    res::SetResourceEnvironment(this);
}

// Uninstalls itself before the views go. Only mappings made by MapReadOnly are undone here; those
// from ReadFile must come back through ReleaseFileData.
CMappedFilesEnvironment::~CMappedFilesEnvironment()
{
    res::SetResourceEnvironment(nullptr);
    for (fs::CFileData& view : m_Views)
        munmap(const_cast<uint8_t*>(view.data), view.size);
}

// An absolute path is taken as it is, so with an absolute root the paths from FindFiles can be
// passed straight to ReadFile.
std::filesystem::path CMappedFilesEnvironment::Resolve(const CPathString& path) const
{
    const std::filesystem::path relative(misc::ToUtf8(path.Text()));
    return relative.is_absolute() ? relative : m_Root / relative;
}

bool CMappedFilesEnvironment::MapFile(const std::filesystem::path& path, fs::CFileData& out)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info
    {
    };
    void* view = MAP_FAILED;
    // mmap refuses a length of zero, so an empty file leaves view at MAP_FAILED and counts as a
    // failure.
    if (fstat(fd, &info) == 0 && info.st_size > 0)
        view = mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    // The mapping outlives the descriptor, so it can be closed on success and failure alike.
    close(fd);
    if (view == MAP_FAILED)
        return false;
    out = fs::CFileData{static_cast<const uint8_t*>(view), static_cast<uint32_t>(info.st_size),
                        fs::FileDataMapped};
    return true;
}

bool CMappedFilesEnvironment::ReadFile(const CPathString& path, fs::CFileData& out)
{
    if (!MapFile(Resolve(path), out))
        return false;
    // Counts only what ReadFile hands out; a value of zero means that each such mapping was
    // released.
    ++liveMappings;
    return true;
}

void CMappedFilesEnvironment::ReleaseFileData(fs::CFileData& data)
{
    // Data of another kind, such as a view from MapReadOnly, keeps its mapping; only the caller's
    // descriptor is cleared.
    if (data.kind == fs::FileDataMapped)
    {
        munmap(const_cast<uint8_t*>(data.data), data.size);
        --liveMappings;
    }
    data = fs::CFileData();
}

std::vector<CPathString> CMappedFilesEnvironment::FindFiles(const CPathString& folder,
                                                            std::u16string_view mask)
{
    // The first character is dropped unchecked and the rest is matched as a plain, case-sensitive
    // suffix. The mask must not be empty, since substr(1) would then throw.
    const std::string extension = misc::ToUtf8(mask.substr(1)); // "*.pkg" -> ".pkg"
    const std::filesystem::path base = Resolve(folder);
    std::vector<CPathString> found;
    std::error_code error;
    // A missing folder gives an empty list; the iterator below would throw on it.
    if (!std::filesystem::is_directory(base, error))
        return found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(base))
    {
        const std::string name = entry.path().filename().string();
        // The size test comes first because the subtraction in compare would wrap for a name
        // shorter than the extension.
        if (entry.is_regular_file() && name.size() >= extension.size() &&
            name.compare(name.size() - extension.size(), extension.size(), extension) == 0)
            found.push_back(CPathString(misc::Utf8ToWide(entry.path().string())));
    }
    // Directory iteration has no fixed order; sorting makes the result repeatable.
    std::sort(found.begin(), found.end(),
              [](const CPathString& a, const CPathString& b) { return a.Text() < b.Text(); });
    return found;
}

fs::CFileData CMappedFilesEnvironment::MapReadOnly(const std::vector<uint8_t>& bytes)
{
    // The counter gives each call a new file, view0.bin, view1.bin and so on, so earlier views
    // keep their bytes.
    const std::filesystem::path path = m_Root / ("view" + std::to_string(m_ViewFiles++) + ".bin");
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before MapFile opens the file.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    fs::CFileData data;
    if (!MapFile(path, data))
        return {};
    m_Views.push_back(data);
    // The changed kind keeps ReleaseFileData from unmapping what the destructor will unmap through
    // m_Views.
    data.kind = fs::FileDataView;
    return data;
}

res::Result CRecordingFactory::OnNewResource(const res::CAssetRecordView& record,
                                             std::unique_ptr<res::CAssetData> data)
{
    return HandleNewResource(record, std::move(data),
                             "CRecordingFactory::OnNewResource called with invalid asset: ",
                             [&](size_t, std::unique_ptr<res::CAssetData>& kept)
                             {
                                 const std::string id(record.GetId().Text());
                                 events.push_back({m_Frame, "new", id});
                                 held.insert(id);
                                 std::vector<std::string> blocks;
                                 // Copies the blocks into strings, embedded zeros included,
                                 // because kept is given up to Destroy just after.
                                 for (uint32_t i = 0; i < kept->blockCount; ++i)
                                     blocks.emplace_back(reinterpret_cast<const char*>(kept->blocks[i].data),
                                                         kept->blocks[i].size);
                                 received.emplace_back(id, blocks);
                                 res::CAssetData::Destroy(std::move(kept), false);
                                 return res::ResOk;
                             });
}

// The event is logged even for an id that is not held; the erase then does nothing.
res::Result CRecordingFactory::ReleaseResource(const IdString& assetId)
{
    events.push_back({m_Frame, "release", std::string(assetId.Text())});
    held.erase(std::string(assetId.Text()));
    return res::ResOk;
}

res::Result CRecordingFactory::ReleaseAll()
{
    events.push_back({m_Frame, "release-all", ""});
    held.clear();
    return res::ResOk;
}

// Keeps the order of the calls and any repeated ids.
std::vector<std::string> CRecordingFactory::Ids(const std::string& event) const
{
    std::vector<std::string> ids;
    for (const SEvent& recorded : events)
    {
        if (recorded.event == event)
            ids.push_back(recorded.id);
    }
    return ids;
}

tools::SPackageAsset MakeAsset(const IdString& type, const char* id, const IdString& packageId,
                               const char* block0, const char* block1)
{
    res::SAssetDescHead head;
    head.id = IdString(id);
    head.type = type;
    head.firstFile = IdString("file.bin");
    head.packageId = packageId;
    tools::SPackageAsset asset;
    // Write fills a raw buffer, so the record needs its full size beforehand.
    asset.record.resize(res::SAssetDescHead::Size);
    head.Write(asset.record.data());
    // The terminating zero is left out: "data" gives 4 bytes. A null block skips the assignment.
    const auto bytes = [](const char* text) { return std::vector<uint8_t>(text, text + std::strlen(text)); };
    if (block0)
        asset.blocks[0] = bytes(block0);
    if (block1)
        asset.blocks[1] = bytes(block1);
    return asset;
}

tools::SPackageContent MakePackage(const char* id, std::vector<tools::SPackageAsset> assets)
{
    tools::SPackageContent content;
    content.id = IdString(id);
    content.profiles = {IdString("Windows")};
    content.assets = {std::move(assets)};
    return content;
}

namespace
{

fs::CFileAccessProviders::SRoots GameFolderRoots()
{
    fs::CFileAccessProviders::SRoots roots;
    // The empty u"" literal turns the adjoining narrow macro text into a UTF-16 literal.
    roots.workingDir = CPathString(u"" VX_GAME_DIR);
    return roots;
}

} // namespace

// packs is declared before m_Providers, so it already exists when the providers receive it, and it
// is destroyed after them.
CBuiltGamePacks::CBuiltGamePacks(fs::IPackageRegistrar* registrar) : m_Providers(GameFolderRoots(), packs)
{
    packs.Init(m_Providers);
    packs.SetPackageRegistrar(registrar);
}

} // namespace vx::test
