#pragma once

#include "vx/fs/FileData.h"
#include "vx/misc/PathString.h"

#include <cstddef>
#include <cstdint>

namespace gamestate
{

// The whole contents of one file in memory for parsing, read through the file-access providers when
// constructed and released when destroyed; empty (null, 0) when nothing could be read.
class CFileContents
{
public:
    explicit CFileContents(const vx::CPathString& path);
    ~CFileContents();
    CFileContents(const CFileContents&) = delete;
    CFileContents& operator=(const CFileContents&) = delete;

    const char* Begin() const { return reinterpret_cast<const char*>(m_Data.data); }
    const char* End() const { return Begin() + m_Data.size; }
    size_t Size() const { return m_Data.size; }

private:
    vx::fs::CFileData m_Data;
};

} // namespace gamestate
