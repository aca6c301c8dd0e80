#pragma once

#include "vx/fs/ApplicationInfo.h"

#include <string_view>

namespace vx::test
{

// Application information made from documents in memory, standing in for the process's one while it lives:
// "game.xml" (its "settings" group gives "debug", "language" and the other fields), and any further
// documents merged into the same tree as the game merges its configuration files. Documents are given
// without their XML declaration, which it adds. It makes no folders.
class CScopedApplicationInfo
{
public:
    explicit CScopedApplicationInfo(std::string_view gameXml);
    ~CScopedApplicationInfo();
    CScopedApplicationInfo(const CScopedApplicationInfo&) = delete;
    CScopedApplicationInfo& operator=(const CScopedApplicationInfo&) = delete;

    bool Merge(std::string_view document);

    fs::CApplicationInfo& Info() { return m_Info; }

private:
    fs::CApplicationInfo m_Info;
    fs::CApplicationInfo* m_Previous;
};

} // namespace vx::test
