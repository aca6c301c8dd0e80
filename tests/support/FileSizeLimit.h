#pragma once

#include <sys/resource.h>

namespace vx::test
{

// Lowers RLIMIT_FSIZE while it lives, so writes past the limit fail with EFBIG (SIGXFSZ ignored) as on a
// full disk.
class CFileSizeLimit
{
public:
    explicit CFileSizeLimit(rlim_t bytes);
    ~CFileSizeLimit();
    CFileSizeLimit(const CFileSizeLimit&) = delete;
    CFileSizeLimit& operator=(const CFileSizeLimit&) = delete;

    bool Applied() const { return m_Applied; }

private:
    rlimit m_Old{};
    void (*m_OldHandler)(int);
    bool m_Applied = false;
};

} // namespace vx::test
