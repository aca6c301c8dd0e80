/*
 * Reacts to a press of its OK button by flagging itself as detached; other events, and those
 * without a sender, are ignored.
 */
#include "SampleDialog.h"

#include "vx/gui/PushBehaviour.h"
#include "vx/gui/Widget.h"

namespace game
{

const vx::IdString CSampleDialog::LayoutId("sample_dialog");
const vx::IdString CSampleDialog::OkId("ok");

void CSampleDialog::OnEvent(std::string_view name, vx::gui::CWidget* sender)
{
    if (name == vx::gui::CPushBehaviour::EventPressed && sender && sender->GetId().Equals(OkId))
        SetFlags(FlagDetached);
}

} // namespace game
