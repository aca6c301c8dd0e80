#pragma once

namespace vx::graphics
{

class CTextRender;

// The text renderer of measurements made outside drawing (loading, fitting, caret placement), where no
// renderer is at hand. Made at the first call and never destroyed; main thread only.
CTextRender& MeasuringTextRender();

} // namespace vx::graphics
