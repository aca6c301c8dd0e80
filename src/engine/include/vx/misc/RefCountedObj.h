#pragma once

#include "vx/misc/Assert.h"

#include <cstdint>

namespace vx::misc
{

// Base of objects shared by several holders (widgets, effects, timed actions) through CPtr: an intrusive,
// non-atomic holder count; the object deletes itself when its last holder lets go. Main thread only.
// An object that never got a holder is deleted by its creator.
class CRefCountedObj
{
public:
    virtual ~CRefCountedObj() = default;

    // Past 255 holders the count goes on (it is 32 bits), but the crossing is reported once since so many
    // holders usually mean a leak.
    void AddRef()
    {
        VX_ASSERT_MSG(m_RefCount != 255, u"m_RefCount < 255");
        ++m_RefCount;
    }

    // Releasing an object nobody holds is reported and changes nothing.
    void Release()
    {
        VX_ASSERT(m_RefCount);
        if (m_RefCount == 0)
            return;
        if (--m_RefCount == 0)
            delete this;
    }

    uint32_t GetRefCount() const { return m_RefCount; }

protected:
    CRefCountedObj() = default;
    // A copy is a new object: it starts without holders, and assignment leaves the count alone.
    CRefCountedObj(const CRefCountedObj&) {}
    CRefCountedObj& operator=(const CRefCountedObj&) { return *this; }

private:
    uint32_t m_RefCount = 0;
};

} // namespace vx::misc
