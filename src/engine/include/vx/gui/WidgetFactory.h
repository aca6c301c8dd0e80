#pragma once

#include "vx/gui/KindRegistry.h"
#include "vx/misc/Ptr.h"
#include "vx/misc/String.h"

#include <loki/Functor.h>

#include <span>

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

    // A row of a table of kinds: the kind's element name and the creator of a new widget of it.
    struct SKind
    {
        const char* m_Name;
        CWidget* (*m_Create)();
    };

    // Creates a new, empty T: the creator of a table row whose kind is that class.
    template <typename T> static CWidget* New() { return new T(); }

    // Created on first use, never destroyed.
    static CWidgetFactory& Instance();

    // False, keeping the first creator, when the kind is known.
    bool Register(const IdString& kind, const Creator& creator) { return m_Kinds.Register(kind, creator); }
    // Registers the rows in their order; a kind already known keeps its first creator.
    void Register(std::span<const SKind> kinds);
    // The kind names are exact text: case matters.
    bool IsRegistered(const IdString& kind) const { return m_Kinds.Find(kind) != nullptr; }
    // A new widget of the kind. Callers look the kind up first: an unknown kind is logged and ends the
    // process.
    misc::CPtr<CWidget> Create(const IdString& kind) const;

private:
    CKindRegistry<IdString, Creator> m_Kinds;
};

} // namespace vx::gui
