#pragma once

#include "platform/gfx/DeviceChild.h"
#include "platform/gfx/Types.h"

namespace vx::platform::gfx
{

// An event query: Issue(IssueEnd) marks the commands so far; GetData answers False until they are done.
// With GetDataFlush the GL device waits for them (up to a second) before it answers, so asking until done
// does not spin.
class Query final : public DeviceChild
{
public:
    HResult Issue(uint32_t flags);
    HResult GetData(void* data, uint32_t size, uint32_t flags);

private:
    friend class Device;
    explicit Query(Device& device);

    bool m_Issued = false;
};

} // namespace vx::platform::gfx
