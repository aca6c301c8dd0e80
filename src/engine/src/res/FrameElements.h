#pragma once

#include "vx/misc/Log.h"
#include "vx/res/ResourceNames.h"
#include "vx/res/XmlSelfLoadedData.h"

#include <array>
#include <cstddef>

namespace vx::res
{

// Binds a "frame" child element onto the next of a block's fixed slots, reset first. The element past the
// last slot logs `tooMany` with the slot count and fails the reading; other elements are skipped.
template <typename Slot, size_t N, typename Count>
bool BindNextFrame(misc::XmlElement* stack, int depth, SXmlBinding& binding, std::array<Slot, N>& slots,
                   Count& count, const char* tooMany)
{
    static const IdString s_FrameElement("frame");
    if (stack[depth].Name() != s_FrameElement.Text())
        return true;
    if (count >= N)
    {
        VX_LOG(ResLog, misc::LogError, tooMany, static_cast<int>(N));
        return false;
    }
    slots[count] = Slot();
    binding.object = &slots[count++];
    binding.name = s_FrameElement;
    return true;
}

} // namespace vx::res
