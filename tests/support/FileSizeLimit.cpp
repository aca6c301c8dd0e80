/*
 * Applies a temporary file size limit and puts the old one back.
 */
#include "FileSizeLimit.h"

#include <csignal>

namespace vx::test
{

CFileSizeLimit::CFileSizeLimit(rlim_t bytes)
{
    m_OldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &m_Old);
    rlimit limit = m_Old;
    // Only the soft limit is lowered, so an unprivileged process can raise it again.
    limit.rlim_cur = bytes;
    m_Applied = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

CFileSizeLimit::~CFileSizeLimit()
{
    ::setrlimit(RLIMIT_FSIZE, &m_Old);
    std::signal(SIGXFSZ, m_OldHandler);
}

} // namespace vx::test
