/*
 * Checks the GUI XML of asset packages against tables of known widgets and keys and collects what
 * is wrong as findings. AddManifest records asset ids and the Gui assets to look at, so add the
 * manifests before Run, or references to their assets are reported as unknown. For each Gui asset
 * CheckTexts loads both texts through the engine's own factory, then walks the templates and the
 * element tree, with CheckElement and CheckChildren calling each other for nested widgets. Errors
 * and warnings gather in m_Findings, and number errors are copied to m_NumberFindings.
 */
#include "GuiLint.h"

#include "vx/core/Settings.h"
#include "vx/gui/ButtonWidget.h"
#include "vx/gui/GuiFactory.h"
#include "vx/gui/GuiTemplates.h"
#include "vx/misc/ByteView.h"
#include "vx/res/AssetData.h"
#include "vx/res/AssetDescHead.h"
#include "vx/res/AssetRecordView.h"
#include "vx/res/ResourceManager.h"
#include "vx/res/ResourceNames.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vx::tools::guilint
{
namespace
{

const IdString s_IdKey("id");
constexpr size_t kMaxIdLength = IdString::Capacity() - 1;

bool ReadText(const std::filesystem::path& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream out;
    out << in.rdbuf();
    text = out.str();
    return true;
}

bool ParseXml(const std::string& text, core::CSettings& settings)
{
    return settings.LoadXmlText(text.data(), text.size(), CPathString(u"gui"));
}

// Gives one step of a finding's path: the bare element name, or with an id "button[ok]". Join
// strings the steps together to "GUI/window[main]/button[ok]".
std::string Step(const core::CSettingsGroup& group)
{
    const std::string name(group.Name().Text());
    const std::string& id = group.GetAttribute(s_IdKey);
    return id.empty() ? name : name + "[" + id + "]";
}

std::string Join(const std::string& path, const core::CSettingsGroup& group)
{
    return path.empty() ? Step(group) : path + "/" + Step(group);
}

// For the strto functions: end at begin means that no number was read, and anything before the
// null is trailing text, as in "12px".
bool IsWhole(const char* begin, const char* end)
{
    return end != begin && *end == '\0';
}

// Floats of GUI data become pixel sizes and positions held in int32.
constexpr float kNumberLimit = 2147483647.0f;
// CheckValue's weight message spells this limit out, so change both together.
constexpr long kMaxWeight = 1000000;

// An empty value passes. strtof also reads "inf" and "nan" and turns "1e50" into infinity, so text
// that is read to its end may still be no usable number.
std::string NumberProblem(const std::string& value)
{
    if (value.empty())
        return {};
    char* end = nullptr;
    const float number = std::strtof(value.c_str(), &end);
    if (!IsWhole(value.c_str(), end))
        return "not a number";
    if (!std::isfinite(number))
        return "not a finite number";
    if (std::fabs(number) > kNumberLimit)
        return "out of range (beyond 2147483647 either way)";
    return {};
}

bool IsInteger(const std::string& value, long low, long high)
{
    if (value.empty())
        return true;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it, so an old error would fail a good
    // value. Base 0 also takes "0x10" as 16 and "010" as 8.
    errno = 0;
    const long number = std::strtol(value.c_str(), &end, 0);
    return IsWhole(value.c_str(), end) && errno == 0 && number >= low && number <= high;
}

bool IsColour(const std::string& value)
{
    // Without '#' it must be one integer, and the bounds span both the signed and the unsigned
    // reading of 32 bits. With '#' it is four numbers split at blanks: "#255 0 0 0" passes, "#255
    // 0 0" does not.
    if (value.empty() || value[0] != '#')
        return IsInteger(value, -2147483648L, 4294967295L);
    std::istringstream parts(value.substr(1));
    std::string part;
    int count = 0;
    while (parts >> part)
    {
        if (!IsInteger(part, 0, 255))
            return false;
        ++count;
    }
    return count == 4;
}

// The kind of asset an asset type of a manifest declares, or none.
bool AssetKindOf(std::string_view type, EValue& kind)
{
    // Matched as prefixes, so a longer type that starts with "Image" counts as an image, while
    // "AnimatedImage" needs its own entry. kind is not touched when nothing matches, so test the
    // result first.
    const std::pair<std::string_view, EValue> prefixes[] = {
        {"Image", EValue::Image}, {"Atlas", EValue::Image}, {"AnimatedImage", EValue::Image},
        {"Font", EValue::Font},   {"Sound", EValue::Sound}, {"Clip", EValue::Clip},
    };
    for (const auto& [prefix, value] : prefixes)
    {
        if (type.starts_with(prefix))
        {
            kind = value;
            return true;
        }
    }
    return false;
}

// What a button would make of the mask: one past its length limit is cut, one without a state letter drawn
// as the default mask.
std::string StatesMaskProblem(const std::string& mask)
{
    using gui::CButtonWidget;
    // The order of the tests matters: an empty mask has none of the letters and stops at the
    // second, and a mask that mixes state letters with others gets to the third.
    constexpr std::string_view letters = CButtonWidget::DefaultStatesMask;
    if (mask.size() > CButtonWidget::MaxStatesMask)
        return "longer than " + std::to_string(CButtonWidget::MaxStatesMask) + " letters: the button cuts it";
    if (mask.find_first_of(letters) == std::string::npos)
        return "none of the state letters n, o, p, d: the button uses \"" + std::string(letters) + "\"";
    if (mask.find_first_not_of(letters) != std::string::npos)
        return "state letters are n, o, p and d";
    return {};
}

// The blocks are given pointers into the two strings, so both must outlive the data; CheckTexts
// holds them for its whole call.
std::unique_ptr<res::CAssetData> TextData(const std::string& gui, const std::string& templates)
{
    auto data = std::make_unique<res::CAssetData>();
    for (const std::string* text : {&gui, &templates})
        data->blocks[data->blockCount++] = {reinterpret_cast<const uint8_t*>(text->data()),
                                            static_cast<uint32_t>(text->size()), fs::FileDataView};
    return data;
}

} // namespace

// Can be called for several manifests, as ids and Gui assets add up. The assets are the children
// of the document's first child, so text that parses but has no such element counts as unreadable.
bool CGuiLint::AddManifest(const std::string& path)
{
    std::string text;
    core::CSettings manifest;
    if (!ReadText(path, text) || !ParseXml(text, manifest) || !manifest.FirstChild())
    {
        Report(true, path, "package", "the manifest cannot be read");
        return false;
    }
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    for (const core::CSettingsGroup::Ptr& asset : manifest.FirstChild()->Children())
    {
        const std::string type(asset->Name().Text());
        const std::string& id = asset->GetAttribute(s_IdKey);
        EValue kind;
        if (AssetKindOf(type, kind))
            m_Assets[kind].insert(id);
        if (type != "Gui")
            continue;
        SGuiAsset gui{id, (folder / asset->GetAttribute(IdString("file"))).string(),
                      (folder / asset->GetAttribute(IdString("templates_file"))).string()};
        m_Guis.push_back(gui);
    }
    return true;
}

// Works on texts already in memory; the file names serve the reports. All checks run, but the
// result holds just the number, integer and weight errors, including those of earlier checks by
// the same object.
std::vector<SFinding> CGuiLint::CheckNumbers(const std::string& id, const std::string& gui,
                                             const std::string& templates, const std::string& guiFile,
                                             const std::string& templatesFile)
{
    CheckTexts({id, guiFile, templatesFile}, gui, templates);
    return m_NumberFindings;
}

void CGuiLint::Run()
{
    for (const SGuiAsset& asset : m_Guis)
        CheckAsset(asset);
}

void CGuiLint::CheckAsset(const SGuiAsset& asset)
{
    std::string gui;
    std::string templates;
    for (const auto& [file, text] : {std::pair{&asset.file, &gui}, std::pair{&asset.templates, &templates}})
    {
        if (!ReadText(*file, *text))
        {
            Report(true, *file, "", "the file cannot be read");
            return;
        }
    }
    CheckTexts(asset, gui, templates);
}

void CGuiLint::CheckTexts(const SGuiAsset& asset, const std::string& gui, const std::string& templates)
{
    res::CResourceManager manager;
    // The global points at a local manager while the factory exists. The inner block ends the
    // factory's life before the old pointer returns. The restore is done by hand, so add no return
    // in between.
    res::CResourceManager* const previous = std::exchange(g_ResourceManager, &manager);
    {
        gui::CGuiFactory factory;
        // Builds a record that is just a head with type and id. The bytes must live until the call
        // is over, as the view is made over them.
        std::vector<uint8_t> bytes(res::SAssetDescHead::Size);
        res::SAssetDescHead head;
        head.type = res::AssetTypeGui;
        head.id = IdString(asset.id);
        head.Write(bytes.data());
        const res::Result result = factory.OnNewResource(
            res::CAssetRecordView(misc::CByteView(bytes.data(), bytes.size()), head), TextData(gui, templates));
        if (result == res::ResRefused)
        {
            // The result does not tell which text was refused, so each is parsed again to put the
            // finding on the right file.
            for (const auto& [file, text] : {std::pair{&asset.file, &gui}, std::pair{&asset.templates, &templates}})
            {
                core::CSettings settings;
                if (!ParseXml(*text, settings))
                    Report(true, *file, "", "the XML text cannot be parsed");
            }
        }
        else if (result == res::ResNotFound)
        {
            Report(true, asset.templates, "", "no \"GUITemplates\" element in either file");
        }
        else if (const core::CSettingsGroup* root = factory.GetRoot(IdString(asset.id)))
        {
            const core::CSettingsGroup& templateGroup = *factory.GetTemplates(IdString(asset.id));
            CheckTemplates(templateGroup, asset.templates);
            if (const core::CSettingsGroup* guiGroup = root->FindChild(IdString("GUI"), false))
            {
                std::set<std::string> ids;
                CheckGui(*guiGroup, templateGroup, asset.file, "GUI", ids);
            }
        }
    }
    g_ResourceManager = previous;
}

void CGuiLint::CheckTemplates(const core::CSettingsGroup& templates, const std::string& file)
{
    // Keyed by element name and id together, so templates with different element names may share
    // an id.
    std::set<std::pair<std::string, std::string>> seen;
    for (const core::CSettingsGroup::Ptr& child : templates.Children())
    {
        const std::string path = Join("GUITemplates", *child);
        CheckId(*child, file, path);
        const std::string name(child->Name().Text());
        if (!seen.insert({name, child->GetAttribute(s_IdKey)}).second)
            Report(false, file, path, "duplicate template id '" + child->GetAttribute(s_IdKey) + "'");
        const SKind* kind = FindKindByTemplate(name);
        if (!kind)
            continue;
        CheckKeys(*child, kind->templateKeys, file, path);
        CheckNamedChildren(*child, kind->templateNamedChildren, file, path);
        // A template names the templates of its parts with their own attributes.
        for (const SKind& part : Kinds())
        {
            if (part.templateAttribute.empty() || !child->FindAttribute(IdString(part.templateAttribute)))
                continue;
            // FindTemplate returns a reference, so the shared empty group stands for "not found"
            // and is told by its address.
            if (&gui::FindTemplate(templates, IdString(part.templateElement), IdString(part.templateAttribute),
                                   *child) == &core::g_EmptySettingsGroup)
                Report(true, file, path,
                       std::string(part.templateAttribute) + " '" + child->GetAttribute(IdString(part.templateAttribute)) +
                           "' names no template");
        }
        if (!kind->colourKeys.empty() &&
            std::none_of(kind->colourKeys.begin(), kind->colourKeys.end(),
                         [&](std::string_view key) { return child->FindAttribute(IdString(key)) != nullptr; }))
            Report(false, file, path, "no text colour: the text is invisible");
    }
}

// gui_group elements nest to any depth and add a path step, but share the one id set, so an id
// must be unique over the whole GUI. The groups' own ids are not entered.
void CGuiLint::CheckGui(const core::CSettingsGroup& group, const core::CSettingsGroup& templates,
                        const std::string& file, const std::string& path, std::set<std::string>& ids)
{
    for (const core::CSettingsGroup::Ptr& child : group.Children())
    {
        const std::string childPath = Join(path, *child);
        const std::string name(child->Name().Text());
        if (name == "gui_group")
        {
            CheckGui(*child, templates, file, childPath, ids);
            continue;
        }
        const std::string& id = child->GetAttribute(s_IdKey);
        if (!ids.insert(id).second)
            Report(false, file, childPath, "duplicate element id '" + id + "'");
        CheckElement(*child, FindKind(name), templates, file, childPath);
    }
}

// Goes from the common rules to those of the kind, then to table cells and at last to the
// children. A null kind skips the middle part, which leaves the checks that hold for any element.
void CGuiLint::CheckElement(const core::CSettingsGroup& element, const SKind* kind,
                            const core::CSettingsGroup& templates, const std::string& file, const std::string& path)
{
    CheckId(element, file, path);
    CheckKeys(element, BaseKeys(), file, path);
    CheckNamedChildren(element, BaseNamedChildren(), file, path);
    if (kind)
    {
        CheckKeys(element, kind->elementKeys, file, path);
        CheckNamedChildren(element, kind->namedChildren, file, path);
        if (!kind->templateAttribute.empty() && element.FindAttribute(IdString(kind->templateAttribute)) &&
            &gui::FindTemplate(templates, IdString(kind->templateElement), IdString(kind->templateAttribute),
                               element) == &core::g_EmptySettingsGroup)
            Report(true, file, path,
                   std::string(kind->templateAttribute) + " '" + element.GetAttribute(IdString(kind->templateAttribute)) +
                       "' names no template");
        for (const std::string_view required : kind->requiredChildren)
            if (!element.FindChild(IdString(required), false))
                Report(true, file, path, std::string(kind->name) + " without \"" + std::string(required) + "\"");
    }
    if (const core::CSettingsGroup* rows = element.FindNamedChild(IdString("rows"), false))
    {
        for (const core::CSettingsGroup::Ptr& row : rows->Children())
            for (const core::CSettingsGroup::Ptr& cell : row->Children())
                CheckKeys(*cell, CellKeys(), file, Join(Join(path, *row), *cell));
    }
    CheckChildren(element, kind, templates, file, path);
}

// Sorts each child by name: layout, widget, extra kind or data element of the parent. Whatever is
// left gets a warning. The first match wins, so the order decides for a name found in more than
// one table.
void CGuiLint::CheckChildren(const core::CSettingsGroup& element, const SKind* kind,
                             const core::CSettingsGroup& templates, const std::string& file, const std::string& path)
{
    for (const core::CSettingsGroup::Ptr& child : element.Children())
    {
        const std::string name(child->Name().Text());
        const std::string childPath = Join(path, *child);
        if (IsLayoutElement(name))
        {
            CheckKeys(*child, BaseKeys(), file, childPath);
            // Null is passed for the kind, so a data element that belongs to the outer widget is
            // not accepted inside a layout.
            CheckChildren(*child, nullptr, templates, file, childPath);
            continue;
        }
        // A nested window is passed over here and ends as a warning, unless its name is among the
        // extra kinds or the data names.
        if (const SKind* childKind = FindKind(name); childKind && childKind->name != "window")
        {
            CheckElement(*child, childKind, templates, file, childPath);
            continue;
        }
        if (m_ExtraKinds.count(name))
        {
            CheckElement(*child, nullptr, templates, file, childPath);
            continue;
        }
        const auto isData = [&](std::span<const std::string_view> names)
        { return std::find(names.begin(), names.end(), name) != names.end(); };
        // Data elements are covered by the checks made on their parent, so they are neither walked
        // nor reported here.
        if (isData(BaseNamedChildren()) || (kind && (isData(kind->namedChildren) || isData(kind->requiredChildren))))
            continue;
        Report(false, file, childPath, "'" + name + "' is no widget kind, layout or data element");
    }
}

void CGuiLint::CheckKeys(const core::CSettingsGroup& group, std::span<const SKey> keys, const std::string& file,
                         const std::string& path)
{
    for (const SKey& key : keys)
    {
        const core::SettingsAttribute* attribute = group.FindAttribute(IdString(key.name));
        if (!attribute)
            continue;
        const std::string problem = CheckValue(key.type, attribute->value.Text());
        if (problem.empty())
            continue;
        Report(true, file, path, std::string(key.name) + " '" + attribute->value.Text() + "': " + problem);
        // Copies the finding that Report has just appended, so nothing else may be reported in
        // between.
        if (key.type == EValue::Number || key.type == EValue::Integer || key.type == EValue::Weight)
            m_NumberFindings.push_back(m_Findings.back());
    }
}

void CGuiLint::CheckNamedChildren(const core::CSettingsGroup& group, std::span<const std::string_view> names,
                                  const std::string& file, const std::string& path)
{
    for (const std::string_view name : names)
    {
        const IdString key(name);
        // An element can be recorded under a name, as a plain child or both; both or neither
        // passes. For "rows", a named object whose element is called "grid" gives the first error,
        // and a plain "rows" without a named record gives the second.
        const core::CSettingsGroup* named = group.FindNamedChild(key, false);
        const core::CSettingsGroup* plain = group.FindChild(key, false);
        if (named && !named->Name().Equals(key))
            Report(true, file, path,
                   "\"" + std::string(name) + "\" is recorded under its name only: name its element \"" +
                       std::string(name) + "\" too");
        else if (plain && !named)
            Report(true, file, path,
                   "\"" + std::string(name) + "\" is a plain child only: wrap it in <named_object name=\"" +
                       std::string(name) + "\">");
        if (named && name.ends_with("insets"))
            CheckKeys(*named, InsetKeys(), file, Join(path, *named));
    }
}

void CGuiLint::CheckId(const core::CSettingsGroup& group, const std::string& file, const std::string& path)
{
    if (group.GetAttribute(s_IdKey).size() > kMaxIdLength)
        Report(true, file, path, "the id is longer than " + std::to_string(kMaxIdLength) + " characters");
}

// An empty result means no problem. An empty value passes for numbers, weights and colours, where
// it counts as not set, but fails for Bool, Stretch and AutoScale.
std::string CGuiLint::CheckValue(EValue type, const std::string& value) const
{
    switch (type)
    {
    case EValue::Text:
        return {};
    case EValue::Number:
        return NumberProblem(value);
    case EValue::Integer:
        return IsInteger(value, -2147483648L, 2147483647L) ? "" : "not an integer";
    case EValue::Weight:
        return IsInteger(value, 0, kMaxWeight) ? "" : "not a weight (a whole number 0 ... 1000000)";
    case EValue::Bool:
        return value == "true" || value == "false" ? "" : "neither \"true\" nor \"false\"";
    case EValue::Colour:
        return IsColour(value) ? "" : "not a colour (\"#a r g b\" or an ARGB integer)";
    case EValue::Image:
    case EValue::Font:
    case EValue::Sound:
    case EValue::Clip:
    {
        // Atlases and animated images are filed under Image, so an Image value may name those too.
        // While no asset of the kind is known, each reference to one is an error.
        const auto found = m_Assets.find(type);
        return found != m_Assets.end() && found->second.count(value) ? "" : "no such asset in the manifests";
    }
    case EValue::StatesMask:
        return StatesMaskProblem(value);
    case EValue::Stretch:
        return value == "maximum" || value == "proportional" || value == "only_decrease" || value == "no"
                   ? ""
                   : "not a stretch type";
    case EValue::AutoScale:
    {
        const std::string_view words[] = {"full", "major", "minor", "advanced-full", "advanced-major",
                                          "advanced-minor", "none"};
        return std::find(std::begin(words), std::end(words), value) != std::end(words) ? "" : "not a fitting mode";
    }
    }
    return {};
}

void CGuiLint::Report(bool error, const std::string& file, const std::string& path, const std::string& text)
{
    m_Findings.push_back({file, path, error, text});
}

size_t CGuiLint::CountErrors() const
{
    // Warnings are left out, so 0 does not mean that there are no findings.
    return static_cast<size_t>(
        std::count_if(m_Findings.begin(), m_Findings.end(), [](const SFinding& finding) { return finding.error; }));
}

std::string FormatFinding(const SFinding& finding)
{
    return finding.file + ": " + finding.path + ": " + (finding.error ? "error: " : "warning: ") + finding.text;
}

} // namespace vx::tools::guilint
