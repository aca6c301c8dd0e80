/*
 * Implements file access on POSIX calls: reading, writing, mapping, searching, and creating or
 * removing folders. Paths come in as UTF-16 with either kind of slash and reach the system as
 * UTF-8 with forward slashes. Records for open files and mappings come from two pools, so a file
 * from Open has to go back through Close, and data from MapFile through UnmapFile. A mapping holds
 * on to its open file until it is unmapped. Failures are returned as false, null or 0, often after
 * errno has been logged.
 */
#include "vx/fs/FileManager.h"

#include "platform/os/SystemFolders.h"
#include "vx/misc/Log.h"
#include "vx/misc/TextConversion.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <ftw.h>
#include <limits>
#include <set>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace vx::fs
{
namespace
{
constexpr const char* s_Category = "CFileManager";
constexpr size_t s_FilePoolSize = 1024;
constexpr size_t s_MappingPoolSize = 256;
// Created files are readable by others but writable only by their owner.
constexpr mode_t s_FileMode = 0644;
constexpr mode_t s_FolderMode = 0755;
// Owner only, for the folders that CreateDirectoryTree makes on the way to the user data folder.
constexpr mode_t s_PrivateFolderMode = 0700;

// Data files are looked for in several places (providers, optional folders), so a path that does not exist
// is expected information; every other failure is an error.
int FailureLevel(int error)
{
    return error == ENOENT ? misc::LogInfo : misc::LogError;
}

// Reads errno at the moment of the call, so it has to run before any clean-up such as Close, which
// could overwrite the value.
void LogErrno(const char* what)
{
    misc::CLog::Instance().Message(s_Category, misc::LogError, "%s. GetLastError = %d", what, errno);
}

std::u16string WithSlashes(const std::u16string& path)
{
    std::u16string text = path;
    std::replace(text.begin(), text.end(), u'\\', u'/');
    return text;
}

std::string NativePath(const CPathString& path)
{
    return misc::ToUtf8(WithSlashes(path.Text()));
}

CPathString FromNative(const std::string& path)
{
    return CPathString(misc::Utf8ToWide(path), LocationUnspecified);
}

// A name passes when the conversion gives it back unchanged; ListFolder skips the others.
bool IsValidUtf8(const std::string& text)
{
    return misc::Utf8ToAnsi(text) == text;
}

struct SDirEntry
{
    std::string name;
    bool directory;
};

// The entries of a folder except "." and "..", sorted by name; false when the folder cannot be opened.
bool ListFolder(const std::string& folder, std::vector<SDirEntry>& entries)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return false;
    while (const dirent* entry = ::readdir(dir))
    {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || !IsValidUtf8(name))
            continue;
        bool directory = entry->d_type == DT_DIR;
        // d_type describes a link itself, and some file systems do not fill it in. In both cases
        // stat gives the answer and follows links, so a link to a folder counts as a directory and
        // a dangling link does not.
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN)
        {
            struct stat info
            {
            };
            // The name is appended directly, so folder must end in '/', which Search makes sure
            // of.
            directory = ::stat((folder + name).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        }
        entries.push_back({name, directory});
    }
    ::closedir(dir);
    // readdir promises no order; sorting makes listings repeatable.
    std::sort(entries.begin(), entries.end(),
              [](const SDirEntry& a, const SDirEntry& b) { return a.name < b.name; });
    return true;
}

// Holds the state of one search. Mask and flags stay fixed through the recursion while results and
// visited folders accumulate, so a new search needs a new object.
class CFolderSearch
{
public:
    CFolderSearch(std::vector<CFileEntry>& out, const std::string& mask, bool recursive,
                  bool withoutDirectories)
        : m_Out(out), m_Mask(mask), m_Recursive(recursive), m_WithoutDirectories(withoutDirectories)
    {
    }

    void Search(const std::u16string& folder, int32_t location)
    {
        // An empty folder means the current directory, and the paths found then begin with "./".
        std::u16string folderText = folder.empty() ? u"./" : WithSlashes(folder);
        if (folderText.back() != u'/')
            folderText.push_back(u'/');
        const std::string native = misc::ToUtf8(folderText);

        struct stat info
        {
        };
        // Device and inode identify a folder whatever path led to it. A link back to a parent
        // would otherwise make the recursion go round in circles. When stat fails the search goes
        // on, and a failure to open the folder is logged below.
        if (::stat(native.c_str(), &info) == 0 && !m_Visited.insert({info.st_dev, info.st_ino}).second)
            return;

        std::vector<SDirEntry> entries;
        if (!ListFolder(native, entries))
        {
            // Saved at once, because the conversion and logging that follow may change errno.
            const int error = errno;
            const std::string shown = misc::ToUtf8(folder);
            const int level = FailureLevel(error);
            misc::CLog::Instance().Message(s_Category, level,
                                           "FindFirstFileW for path and mask \"%s/%s\". GetLastError = %d",
                                           shown.c_str(), m_Mask.c_str(), error);
            if (m_Recursive)
                misc::CLog::Instance().Message(s_Category, level,
                                               "FindFirstFileW for path and mask \"%s/*\". GetLastError = %d",
                                               shown.c_str(), error);
            return;
        }

        for (const SDirEntry& entry : entries)
        {
            // These filters decide only what is reported. The second loop still enters folders
            // that were left out here, so the mask "*.txt" also finds files below a folder named
            // "data". Matching ignores case.
            if (IsHidden(entry) || (entry.directory && m_WithoutDirectories) ||
                ::fnmatch(m_Mask.c_str(), entry.name.c_str(), FNM_CASEFOLD) != 0)
                continue;
            m_Out.push_back({CPathString(folderText + misc::Utf8ToWide(entry.name), location),
                             entry.directory ? FileEntryDirectory : 0u});
        }
        if (!m_Recursive)
            return;
        // Runs after the loop above, so matches in this folder come before those of its
        // subfolders.
        for (const SDirEntry& entry : entries)
        {
            if (entry.directory && !IsHidden(entry))
                Search(folderText + misc::Utf8ToWide(entry.name), location);
        }
    }

private:
    static bool IsHidden(const SDirEntry& entry) { return entry.name[0] == '.'; }

    std::vector<CFileEntry>& m_Out;
    const std::string m_Mask;
    const bool m_Recursive;
    const bool m_WithoutDirectories;
    std::set<std::pair<dev_t, ino_t>> m_Visited;
};

// The character after the prefix has to be a slash, or "/data/us" would pass as an ancestor of
// "/data/user". folder is expected without a trailing slash.
bool IsSameOrAncestor(const std::string& folder, const std::string& path)
{
    return path.compare(0, folder.size(), folder) == 0 &&
           (path.size() == folder.size() || path[folder.size()] == '/');
}

// Failures are not fatal to the walk: whether the root itself went tells the caller.
int RemoveEntry(const char* path, const struct stat*, int type, FTW*)
{
    // FTW_DP marks a folder whose contents have already been visited, so it can be empty by now.
    if (type == FTW_DP)
        ::rmdir(path);
    else
        ::unlink(path);
    return 0;
}
} // namespace

CFileManager& CFileManager::Instance()
{
    static CFileManager* s_Manager = new CFileManager();
    return *s_Manager;
}

CFileManager::CFileManager()
    : m_Files(s_FilePoolSize, "FileDescription"), m_Mappings(s_MappingPoolSize, "MemMappingDescription")
{
}

CFileManager::~CFileManager() = default;

// FileOpenCreate makes a missing file and also empties an existing one. The record is taken from
// the pool only after the system call succeeds, so a failure has nothing to give back. The caller
// owns the result until Close.
FileDescription* CFileManager::Open(const CPathString& path, uint32_t mode)
{
    int flags = (mode & FileOpenReadWrite) ? O_RDWR : O_RDONLY;
    if (mode & FileOpenCreate)
        flags |= O_CREAT | O_TRUNC;
    const std::u16string shown = WithSlashes(path.Text());
    const int fd = ::open(misc::ToUtf8(shown).c_str(), flags | O_CLOEXEC, s_FileMode);
    if (fd < 0)
    {
        const int error = errno;
        misc::CLog::Instance().MessageW(s_Category, FailureLevel(error), u"open \"%ls\". GetLastError = %d",
                                        shown.c_str(), error);
        return nullptr;
    }
    FileDescription* file = m_Files.Take();
    file->fd = fd;
    return file;
}

void CFileManager::Close(FileDescription* file)
{
    if (!file)
        return;
    if (file->fd >= 0)
        ::close(file->fd);
    // Reset so that the pooled record no longer names a descriptor number the system may hand out
    // again.
    file->fd = -1;
    m_Files.Give(file);
}

// One system call may deliver less than asked, so it repeats until count is reached or the file
// ends: with 60 bytes left, a request for 100 returns 60. An error returns 0 even if part of
// buffer has been filled.
uint32_t CFileManager::Read(FileDescription* file, void* buffer, uint32_t count)
{
    if (!file)
        return 0;
    uint32_t done = 0;
    while (done < count)
    {
        const ssize_t got = ::read(file->fd, static_cast<char*>(buffer) + done, count - done);
        // A signal interrupted the call before any data moved, so the same request is made again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
        {
            LogErrno("read");
            return 0;
        }
        if (got == 0)
            break;
        done += static_cast<uint32_t>(got);
    }
    return done;
}

// Returns either the full count or 0. After a 0 some of the bytes may already be in the file,
// because earlier passes of the loop are not undone.
uint32_t CFileManager::Write(FileDescription* file, const void* buffer, uint32_t count)
{
    if (!file || !buffer)
        return 0;
    uint32_t done = 0;
    while (done < count)
    {
        const ssize_t put = ::write(file->fd, static_cast<const char*>(buffer) + done, count - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
        {
            LogErrno("write");
            return 0;
        }
        done += static_cast<uint32_t>(put);
    }
    return done;
}

bool CFileManager::Seek(FileDescription* file, int32_t distance, int origin)
{
    // Indexed by origin, so the order must follow the values of SeekStart to SeekEnd; the range
    // check below protects the index.
    static constexpr int s_Whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (!file)
        return false;
    if (origin < SeekStart || origin > SeekEnd)
    {
        // No system call has failed here, so errno is set by hand to give the log a fitting code.
        errno = EINVAL;
        LogErrno("seek");
        return false;
    }
    if (::lseek(file->fd, distance, s_Whence[origin]) < 0)
    {
        LogErrno("seek");
        return false;
    }
    return true;
}

// fdatasync waits for the contents and the metadata needed to read them back, such as a new size,
// but may leave out timestamps.
bool CFileManager::Sync(FileDescription* file)
{
    if (!file)
        return false;
    if (::fdatasync(file->fd) != 0)
    {
        LogErrno("sync");
        return false;
    }
    return true;
}

// An existing file at the target is replaced in one step, so others see either the old file or the
// new one.
bool CFileManager::Rename(const CPathString& from, const CPathString& to)
{
    if (::rename(NativePath(from).c_str(), NativePath(to).c_str()) != 0)
    {
        LogErrno("rename");
        return false;
    }
    return true;
}

// A new or renamed file is an entry in its folder, and that entry may not survive a power loss
// until the folder itself is synced.
bool CFileManager::SyncFolder(const CPathString& folder)
{
    const int fd = ::open(NativePath(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
    {
        LogErrno("open folder to sync");
        return false;
    }
    // EINVAL: the file system keeps no folder data of its own to sync.
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    if (!synced)
        LogErrno("sync folder");
    ::close(fd);
    return synced;
}

// 0 stands for an empty file as well as for one that could not be opened.
uint32_t CFileManager::GetPathFileSize(const CPathString& path)
{
    FileDescription* file = Open(path, FileOpenRead);
    if (!file)
        return 0;
    const uint32_t size = GetFileSize(file);
    Close(file);
    return size;
}

uint32_t CFileManager::GetFileSize(FileDescription* file)
{
    if (!file)
        return 0;
    struct stat info
    {
    };
    if (::fstat(file->fd, &info) != 0)
    {
        LogErrno("getFileSize");
        return 0;
    }
    // The low 32 bits, as the size type is u32.
    return static_cast<uint32_t>(info.st_size);
}

bool CFileManager::isPathExists(const CPathString& path)
{
    struct stat info
    {
    };
    return ::stat(NativePath(path).c_str(), &info) == 0;
}

bool CFileManager::IsDirectory(const CPathString& path)
{
    struct stat info
    {
    };
    return ::stat(NativePath(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Maps the whole file read-only. Empty files are refused because mmap takes no zero length, and
// larger ones must fit the 32-bit size in out. Each failure returns what was taken so far to the
// pools, and out is written only on success.
bool CFileManager::MapFile(const CPathString& path, CFileData& out)
{
    MemMappingDescription* mapping = m_Mappings.Take();
    FileDescription* file = Open(path, FileOpenRead);
    if (!file)
    {
        m_Mappings.Give(mapping);
        return false;
    }
    struct stat info
    {
    };
    const bool known = ::fstat(file->fd, &info) == 0;
    if (!known || info.st_size == 0 ||
        static_cast<uint64_t>(info.st_size) > std::numeric_limits<uint32_t>::max())
    {
        // A failed fstat has set errno itself; when the size is the reason, a code is chosen here
        // for the log.
        if (known)
            errno = info.st_size == 0 ? EINVAL : EFBIG;
        LogErrno("mmap CreateFileMapping");
        Close(file);
        m_Mappings.Give(mapping);
        return false;
    }
    const auto length = static_cast<size_t>(info.st_size);
    void* view = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE, file->fd, 0);
    if (view == MAP_FAILED)
    {
        LogErrno("mmap MapViewOfFile");
        Close(file);
        m_Mappings.Give(mapping);
        return false;
    }
    *mapping = {view, length, file};
    out.data = static_cast<const uint8_t*>(view);
    out.size = static_cast<uint32_t>(length);
    out.kind = FileDataMapped;
    return true;
}

void CFileManager::UnmapFile(CFileData& data)
{
    // Views into a pack carry another kind and are left alone, as their memory belongs to the
    // pack's own mapping.
    if (data.kind != FileDataMapped)
        return;
    // The start address identifies the mapping, so data must still hold the pointer MapFile gave
    // out, not one moved forward inside it.
    MemMappingDescription* mapping =
        m_Mappings.FindUsed([&](const MemMappingDescription& m) { return m.view == data.data; });
    if (!mapping)
        return;
    ::munmap(const_cast<void*>(mapping->view), mapping->length);
    Close(mapping->file);
    *mapping = {};
    m_Mappings.Give(mapping);
    data = {};
}

// Appends to out without clearing it, and the entries take over the location number of folder.
void CFileManager::FindFiles(std::vector<CFileEntry>& out, const CPathString& folder,
                             const std::u16string& mask, bool recursive, bool withoutDirectories)
{
    CFolderSearch search(out, misc::ToUtf8(mask), recursive, withoutDirectories);
    search.Search(folder.Text(), folder.Location());
}

// The working directory belongs to the whole process, so this changes how relative paths resolve
// in every thread.
bool CFileManager::SetCurrentDir(const CPathString& path)
{
    const std::u16string text = WithSlashes(path.Text());
    if (::chdir(misc::ToUtf8(text).c_str()) != 0)
    {
        misc::CLog::Instance().MessageW(s_Category, misc::LogError,
                                        u"SetCurrentDirectoryW for path \"%s\". GetLastError = %d",
                                        text.c_str(), errno);
        return false;
    }
    return true;
}

CPathString CFileManager::GetCurrentDir()
{
    return FromNative(platform::CurrentDirectory());
}

CPathString CFileManager::GetAppDataDir()
{
    return FromNative(platform::UserDataDirectory());
}

CPathString CFileManager::GetCommonAppDataDir()
{
    return FromNative(platform::CommonDataDirectory());
}

CPathString CFileManager::GetTempDir()
{
    return FromNative(platform::TempDirectory());
}

CPathString CFileManager::GetExecutableDir()
{
    return FromNative(platform::ExecutableDirectory());
}

bool CFileManager::CreateDirectoryTree(const CPathString& path)
{
    std::string target = NativePath(path);
    // Relative paths are made absolute first, so that the levels can be compared with the user
    // data folder.
    if (target.empty() || target[0] != '/')
        target = NativePath(GetCurrentDir().Join(WithSlashes(path.Text())));
    const std::string userBase = platform::UserDataDirectory();

    // Every level from the root down; existing ones are left as they are.
    for (size_t end = target.find('/', 1);; end = target.find('/', end + 1))
    {
        // For "/a/b/" the levels are "/a", "/a/b" and "/a/b/". The last ends in a slash, as does
        // one between doubled slashes, and is skipped because that folder has been handled
        // already. At the end of the text, npos makes substr take all of it.
        const std::string level = target.substr(0, end);
        if (!level.empty() && level.back() != '/')
        {
            // The user data folder and its parents become private if they are created here;
            // folders below it get the ordinary mode.
            const mode_t mode = IsSameOrAncestor(level, userBase) ? s_PrivateFolderMode : s_FolderMode;
            if (::mkdir(level.c_str(), mode) != 0 && errno != EEXIST)
                return false;
        }
        if (end == std::string::npos)
            return true;
    }
}

void CFileManager::SetAllUsersAccess(const CPathString& path, bool inherit)
{
    // The fs:: qualifier selects the free function; without it the member would call itself.
    fs::SetAllUsersAccess(path, inherit);
}

// The package functions have nothing to offer here: listings add no entries, and existence checks
// and mappings answer false, so a provider built on them acts as an empty one.
void CFileManager::FindPackageFiles(std::vector<CFileEntry>&, int, const CPathString&, const std::u16string&,
                                    bool)
{
}

bool CFileManager::IsPackagePathExists(const CPathString&, int)
{
    return false;
}

bool CFileManager::MapPackageFile(const CPathString&, CFileData&, int)
{
    return false;
}

void CFileManager::UnmapPackageFile(CFileData&) {}

// lstat looks at a link itself rather than its target, so a link to a folder is unlinked and the
// folder stays. A path that does not exist returns false.
bool CFileManager::DeleteDirectory(const CPathString& path)
{
    const std::string target = NativePath(path);
    struct stat info
    {
    };
    if (::lstat(target.c_str(), &info) != 0)
        return false;
    if (!S_ISDIR(info.st_mode))
        return ::unlink(target.c_str()) == 0;
    // Depth first without following links: children go before their folder, links go themselves.
    ::nftw(target.c_str(), &RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
    // RemoveEntry ignores single failures, so success means that the target is gone. ENOENT tells
    // that apart from a lookup that failed for another reason.
    return ::lstat(target.c_str(), &info) != 0 && errno == ENOENT;
}

void SetAllUsersAccess(const CPathString&, bool) {}

} // namespace vx::fs
