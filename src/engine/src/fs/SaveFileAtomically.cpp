#include "vx/fs/SaveFileAtomically.h"

#include "vx/fs/FileManager.h"
#include "vx/misc/Log.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace vx::fs
{
namespace
{
void LogSaveFailure(const char* category, const char16_t* format, const CPathString& path)
{
    std::u16string shown = path.Text();
    std::replace(shown.begin(), shown.end(), u'\\', u'/');
    misc::CLog::Instance().MessageW(category, misc::LogError, format, shown.c_str());
}

// The folder that holds the path's file: "." for a bare name, "/" for a file at the root.
CPathString FolderOf(const CPathString& path)
{
    const size_t separator = path.Text().find_last_of(u"/\\");
    if (separator == std::u16string::npos)
        return CPathString(u".", path.Location());
    return CPathString(path.Text().substr(0, separator == 0 ? 1 : separator), path.Location());
}

// The file manager writes at most 4 GiB - 1 per call.
bool WriteAll(CFileManager& files, FileDescription* file, std::span<const std::byte> piece)
{
    while (!piece.empty())
    {
        const uint32_t size =
            static_cast<uint32_t>(std::min<size_t>(piece.size(), std::numeric_limits<uint32_t>::max()));
        if (files.Write(file, piece.data(), size) != size)
            return false;
        piece = piece.subspan(size);
    }
    return true;
}
} // namespace

bool SaveFileAtomically(const CPathString& path, std::span<const std::span<const std::byte>> pieces,
                        const char* logCategory)
{
    return SaveFileAtomically(CFileManager::Instance(), path, pieces, logCategory);
}

bool SaveFileAtomically(CFileManager& files, const CPathString& path,
                        std::span<const std::span<const std::byte>> pieces, const char* logCategory)
{
    const CPathString temp(path.Text() + u".tmp", path.Location());
    FileDescription* file = files.Open(temp, FileOpenWriteCreate);
    if (!file)
    {
        LogSaveFailure(logCategory, u"Cannot open file to save (\"%ls\")", path);
        return false;
    }

    bool written = true;
    for (size_t i = 0; i < pieces.size() && written; ++i)
        written = WriteAll(files, file, pieces[i]);
    written = written && files.Sync(file);
    files.Close(file);
    const bool replaced = written && files.Rename(temp, path);
    if (!replaced)
        files.DeleteDirectory(temp);
    // The rename lives in the folder's entries: only their sync makes the new file survive a power loss.
    if (!replaced || !files.SyncFolder(FolderOf(path)))
    {
        LogSaveFailure(logCategory, u"Cannot write file to save (\"%ls\")", path);
        return false;
    }
    return true;
}

} // namespace vx::fs
