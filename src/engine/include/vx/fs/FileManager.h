#pragma once

#include "vx/fs/FileData.h"
#include "vx/fs/FileEntry.h"
#include "vx/misc/PathString.h"
#include "vx/misc/StaticElementContainer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vx::fs
{

// One open file; callers hold a pointer to it.
struct FileDescription
{
    int fd = -1;
};

// One read-only mapping of a whole file; the file stays open while it is mapped.
struct MemMappingDescription
{
    const void* view = nullptr;
    size_t length = 0;
    FileDescription* file = nullptr;
};

// Open modes: bit 2 read and write (else read only), bit 4 create or empty the file (else it must exist).
enum FileOpenMode : uint32_t
{
    FileOpenRead = 1,
    FileOpenReadWrite = 2,
    FileOpenCreate = 4,
    FileOpenWriteCreate = FileOpenReadWrite | FileOpenCreate,
};

enum SeekOrigin : int
{
    SeekStart = 0,
    SeekCurrent = 1,
    SeekEnd = 2,
};

// The engine's only door to the file system. Paths may use '\' or '/'; the location of a path plays no
// part here. Failures return false, 0 or null and log one line (category "CFileManager", level 3) with
// errno as "GetLastError". Main thread only.
class CFileManager
{
public:
    // Created on first use, lives until the process ends.
    static CFileManager& Instance();

    CFileManager();
    virtual ~CFileManager();
    CFileManager(const CFileManager&) = delete;
    CFileManager& operator=(const CFileManager&) = delete;

    virtual FileDescription* Open(const CPathString& path, uint32_t mode);
    // Null does nothing.
    virtual void Close(FileDescription* file);
    // Both loop over short transfers; a failure answers 0.
    virtual uint32_t Read(FileDescription* file, void* buffer, uint32_t count);
    virtual uint32_t Write(FileDescription* file, const void* buffer, uint32_t count);
    virtual bool Seek(FileDescription* file, int32_t distance, int origin);
    // Forces written data to the disk.
    virtual bool Sync(FileDescription* file);
    // Replaces `to` atomically.
    virtual bool Rename(const CPathString& from, const CPathString& to);
    // Forces the folder's entries to the disk, so that a rename into it survives a power loss. A file system
    // that cannot sync a folder counts as synced.
    virtual bool SyncFolder(const CPathString& folder);
    // 0 when the file cannot be opened.
    virtual uint32_t GetPathFileSize(const CPathString& path);
    virtual uint32_t GetFileSize(FileDescription* file);
    // True for files and folders.
    virtual bool isPathExists(const CPathString& path);
    virtual bool IsDirectory(const CPathString& path);

    // Maps the whole file read-only as (view, size, FileDataMapped); empty files and files of 4 GiB or
    // more cannot be mapped.
    virtual bool MapFile(const CPathString& path, CFileData& out);
    // Only for FileDataMapped data from MapFile; resets the data to (null, 0, FileDataNone).
    virtual void UnmapFile(CFileData& data);

    // Appends the entries of `folder` matching `mask` (wildcards, case-insensitive), each pass sorted by
    // name; hidden entries (a leading '.') never appear. The recursive pass descends into every
    // non-hidden subfolder, links included, but never into the same folder twice.
    virtual void FindFiles(std::vector<CFileEntry>& out, const CPathString& folder,
                           const std::u16string& mask, bool recursive, bool withoutDirectories);

    virtual bool SetCurrentDir(const CPathString& path);
    virtual CPathString GetCurrentDir();
    virtual CPathString GetAppDataDir();
    virtual CPathString GetCommonAppDataDir();
    // With its trailing separator.
    virtual CPathString GetTempDir();
    // Creates every missing level 0755 (the user data base 0700); existing folders count as success.
    virtual bool CreateDirectoryTree(const CPathString& path);
    // Does nothing: shared folders are never opened to other users.
    virtual void SetAllUsersAccess(const CPathString& path, bool inherit);
    // With its trailing separator.
    virtual CPathString GetExecutableDir();

    // Mobile package access: inert on this platform.
    virtual void FindPackageFiles(std::vector<CFileEntry>& out, int kind, const CPathString& path,
                                  const std::u16string& mask, bool recursive);
    virtual bool IsPackagePathExists(const CPathString& path, int kind);
    virtual bool MapPackageFile(const CPathString& path, CFileData& out, int kind);
    virtual void UnmapPackageFile(CFileData& data);

    // Deletes a file, or a folder with everything in it (hidden entries too), children first; a link is
    // removed itself, never what it points to. Answers whether the path itself was removed.
    bool DeleteDirectory(const CPathString& path);

    size_t OpenFileCount() const { return m_Files.UsedCount(); }
    size_t MappingCount() const { return m_Mappings.UsedCount(); }

private:
    misc::StaticElementContainer<FileDescription> m_Files;
    misc::StaticElementContainer<MemMappingDescription> m_Mappings;
};

// Does nothing: granting every local user access would let them tamper with saves and plant data.
void SetAllUsersAccess(const CPathString& path, bool inherit);

} // namespace vx::fs
