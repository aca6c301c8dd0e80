#pragma once

#include "vx/gui/KindRegistry.h"
#include "vx/misc/Ptr.h"

#include <loki/Functor.h>

#include <string>

namespace vx::gui
{

class CEffect;

// The process-wide registry of GUI effect kinds that windows start by name when they open and close
// ("show_effect", "hide_effect"). Names are compared unit by unit; the engine registers none. Main
// thread only.
class CGuiEffectRegistry
{
public:
    using Creator = Loki::Functor<CEffect*>;

    struct SName
    {
        std::u16string m_Text;

        static int Compare(const SName& a, const SName& b) { return a.m_Text.compare(b.m_Text); }
    };

    // Created on first use, never destroyed.
    static CGuiEffectRegistry& Instance();

    // False, keeping the first creator, when the kind is known.
    bool Register(const std::u16string& kind, const Creator& creator) { return m_Kinds.Register({kind}, creator); }
    bool IsRegistered(const std::u16string& kind) const { return m_Kinds.Find({kind}) != nullptr; }
    // A new effect of the kind. Callers look the kind up first: an unknown kind is logged and ends the
    // process.
    misc::CPtr<CEffect> Create(const std::u16string& kind) const;

private:
    CKindRegistry<SName, Creator> m_Kinds;
};

} // namespace vx::gui
