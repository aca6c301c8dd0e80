#pragma once

#include "vx/gui/KindRegistry.h"
#include "vx/misc/Ptr.h"
#include "vx/misc/String.h"

#include <loki/Functor.h>

namespace vx::gui
{

class CWidget;

// The process-wide registry of widget kinds: the element name of a kind in GUI data ("box_widget") to the
// creator of a new, empty widget of that kind. Filled while the application initialises (the engine's
// kinds, then the game's) and only read afterwards. Main thread only.
class CWidgetFactory
{
public:
    using Creator = Loki::Functor<CWidget*>;

    // Created on first use, never destroyed.
    static CWidgetFactory& Instance();

    // False, keeping the first creator, when the kind is known.
    bool Register(const IdString& kind, const Creator& creator) { return m_Kinds.Register(kind, creator); }
    // The kind names are exact text: case matters.
    bool IsRegistered(const IdString& kind) const { return m_Kinds.Find(kind) != nullptr; }
    // A new widget of the kind. Callers look the kind up first: an unknown kind is logged and ends the
    // process.
    misc::CPtr<CWidget> Create(const IdString& kind) const;

private:
    CKindRegistry<IdString, Creator> m_Kinds;
};

} // namespace vx::gui
