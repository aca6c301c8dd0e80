#pragma once

#include "GuiVocabulary.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace vx::core
{
class CSettingsGroup;
}

namespace vx::tools::guilint
{

struct SFinding
{
    std::string file;
    std::string path; // "GUI/gui_group[dialogs]/window[sample_dialog]"
    bool error;
    std::string text;
};

// Checks the Gui assets of package manifests: each is parsed through the engine's GUI factory and then
// checked against the vocabulary of the GUI kinds and the assets the manifests declare.
class CGuiLint
{
public:
    // Kinds a game registers besides the engine's; their elements are walked like boxes.
    void AddExtraKind(const std::string& kind) { m_ExtraKinds.insert(kind); }
    // Reads a manifest's asset ids; its Gui assets are checked by Run. False (with a finding) when the
    // manifest cannot be read.
    bool AddManifest(const std::string& path);
    // Every Gui asset of the manifests added, against the assets of all of them.
    void Run();

    // The findings on numbers alone of one GUI and its templates given as texts, for a tool that packs GUI
    // data without knowing every manifest's assets.
    std::vector<SFinding> CheckNumbers(const std::string& id, const std::string& gui, const std::string& templates,
                                       const std::string& guiFile, const std::string& templatesFile);

    const std::vector<SFinding>& Findings() const { return m_Findings; }
    size_t CountErrors() const;
    size_t CountWarnings() const { return m_Findings.size() - CountErrors(); }

private:
    struct SGuiAsset
    {
        std::string id;
        std::string file;      // the GUI text
        std::string templates; // the templates text
    };

    void CheckAsset(const SGuiAsset& asset);
    void CheckTexts(const SGuiAsset& asset, const std::string& gui, const std::string& templates);
    void CheckTemplates(const core::CSettingsGroup& templates, const std::string& file);
    void CheckGui(const core::CSettingsGroup& group, const core::CSettingsGroup& templates, const std::string& file,
                  const std::string& path, std::set<std::string>& ids);
    // An element of a kind (or a game kind, kind null) and its children.
    void CheckElement(const core::CSettingsGroup& element, const SKind* kind, const core::CSettingsGroup& templates,
                      const std::string& file, const std::string& path);
    void CheckChildren(const core::CSettingsGroup& element, const SKind* kind, const core::CSettingsGroup& templates,
                       const std::string& file, const std::string& path);
    void CheckKeys(const core::CSettingsGroup& group, std::span<const SKey> keys, const std::string& file,
                   const std::string& path);
    void CheckNamedChildren(const core::CSettingsGroup& group, std::span<const std::string_view> names,
                            const std::string& file, const std::string& path);
    void CheckId(const core::CSettingsGroup& group, const std::string& file, const std::string& path);
    // The problem with a value, empty when it is fine.
    std::string CheckValue(EValue type, const std::string& value) const;
    void Report(bool error, const std::string& file, const std::string& path, const std::string& text);

    std::map<EValue, std::set<std::string>> m_Assets; // ids by the kind of asset
    std::vector<SGuiAsset> m_Guis;
    std::set<std::string> m_ExtraKinds;
    std::vector<SFinding> m_Findings;
    std::vector<SFinding> m_NumberFindings; // the findings of number keys, also in m_Findings
};

// "<file>: <path>: error|warning: <text>".
std::string FormatFinding(const SFinding& finding);

} // namespace vx::tools::guilint
