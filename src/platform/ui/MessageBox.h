#pragma once

namespace vx::platform
{

// A modal message box with one OK button and no owner window. Returns false when no box could be shown
// (no display, for example); the caller has logged the text already.
bool ShowMessageBox(const char* caption, const char* text);

} // namespace vx::platform
