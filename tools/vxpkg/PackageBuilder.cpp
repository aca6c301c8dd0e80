/*
 * Reads an XML manifest, loads and checks or packs the sources of its assets for each profile, and
 * writes the resulting package through a temporary file. CManifest collects the elements into
 * owned objects during XML loading; Describe then validates them, orders the assets by their
 * lookups and fills an SPackageContent, which Build hands to CPackageWriter. The rows of
 * AssetTypes decide how an element is treated: with a packer, that function makes the record and
 * blocks, otherwise the files are read as they are. A refusal ends in Fail, which keeps the
 * message for GetError. A source or sound-group setting has to be made before the Describe or
 * Build it is meant for.
 */
#include "PackageBuilder.h"

#include "AssetPackers.h"
#include "vxguilint/GuiLint.h"

#include "vx/graphics/WebMStream.h"
#include "vx/res/AnimImageAssetDescV3.h"
#include "vx/res/CommonAssetDesc.h"
#include "vx/res/FontAssetDescV3.h"
#include "vx/res/GuiAssetDesc.h"
#include "vx/res/ImageAssetDesc.h"
#include "vx/res/ResourceNames.h"
#include "vx/res/ShaderAssetDesc.h"
#include "vx/res/StringsAssetDesc.h"
#include "vx/res/VideoAssetDesc.h"
#include "vx/res/XmlBinding.h"
#include "vx/sound/CustomSoundGroups.h"
#include "vx/sound/SoundAssetDesc.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <system_error>

namespace vx::tools
{

namespace
{

namespace fsys = std::filesystem;
using res::CXmlAssetDesc;

// Why the sources of an asset can not be used; empty when they can.
using SourceCheck = std::function<std::string(const CXmlAssetDesc& desc, const SPackageAsset& asset)>;

// Ties a manifest element name to its asset type, its descriptor class and the path Describe takes
// for it. `check` belongs to the plain path only: a row with `pack` set leaves the loop before
// `check` would be called, so a packer has to report its own problems.
struct SAssetType
{
    const char* element;
    const IdString* type;
    // A factory, because the row is shared while each element needs a descriptor of its own.
    std::function<std::unique_ptr<CXmlAssetDesc>()> make;
    bool prebuiltAllowed;
    SourceCheck check = nullptr;
    // When set, packs each profile's record and blocks instead of the plain reading of both files.
    AssetPacker pack = nullptr;
};

// One video stream as the engine will play it: WebM with VP8, time codes in milliseconds.
std::string CheckVideoStream(graphics::CWebMStream& stream, const std::string& name,
                             const std::vector<uint8_t>& bytes)
{
    if (name.find(".ogv") != std::string::npos)
        return "video format of '" + name + "' is not supported";
    if (!stream.Open(bytes.data(), bytes.size()))
        return "'" + name + "' is not a WebM video stream";
    if (stream.GetCodecId() != "V_VP8")
        return "'" + name + "' is coded as '" + stream.GetCodecId() + "', not 'V_VP8'";
    // The scale counts nanoseconds per tick, so 1000000 makes one tick one millisecond.
    if (stream.GetTimecodeScale() != 1000000)
        return "'" + name + "' has a time-code scale of " + std::to_string(stream.GetTimecodeScale()) +
               ", not 1000000";
    return {};
}

// Describe calls this with the blocks already filled. Block 0 is present because a type without a
// packer must name a first file, and block 1 is present whenever a second file is named. The mask
// is optional, but when given it must pass the same stream checks and match the video's size.
std::string CheckVideo(const CXmlAssetDesc& desc, const SPackageAsset& asset)
{
    const std::string colourName(desc.GetFirstFile().Text());
    graphics::CWebMStream colour;
    std::string problem = CheckVideoStream(colour, colourName, *asset.blocks[0]);
    // Without a mask this returns the empty string, which means success; block 1 is unset then and
    // must not be dereferenced.
    if (!problem.empty() || desc.GetSecondFile().IsEmpty())
        return problem;
    const std::string maskName(desc.GetSecondFile().Text());
    graphics::CWebMStream mask;
    problem = CheckVideoStream(mask, maskName, *asset.blocks[1]);
    if (!problem.empty())
        return problem;
    // Comparing the formatted sizes covers width and height at once, and the same text goes into
    // the message: "640x360" against "320x180" is refused.
    const auto size = [](const graphics::CWebMStream& stream)
    { return std::to_string(stream.GetWidth()) + "x" + std::to_string(stream.GetHeight()); };
    if (size(colour) != size(mask))
        return "mask '" + maskName + "' is " + size(mask) + ", the video '" + colourName + "' is " +
               size(colour);
    return {};
}

// A GUI's numbers as the engine reads them: each number the GUI checker finds out of range or not finite,
// named.
std::string CheckGuiNumbers(const CXmlAssetDesc& desc, const SPackageAsset& asset)
{
    // A GUI that names no second file has no block 1, so an unset block is passed on as empty
    // text.
    const auto text = [&](int block)
    { return asset.blocks[block] ? std::string(asset.blocks[block]->begin(), asset.blocks[block]->end()) : std::string(); };
    guilint::CGuiLint lint;
    std::string problem;
    // Findings are joined with "; " so that one refusal lists them together instead of stopping at
    // the first.
    for (const guilint::SFinding& finding :
         lint.CheckNumbers(std::string(desc.GetId().Text()), text(0), text(1), std::string(desc.GetFirstFile().Text()),
                           std::string(desc.GetSecondFile().Text())))
        problem += (problem.empty() ? "" : "; ") + guilint::FormatFinding(finding);
    return problem;
}

// The table is built on the first call and lives until the program ends. CAssetElement keeps
// references to its rows, so the vector must not change afterwards. The element names are
// distinct, so the order of rows does not affect which one matches.
const std::vector<SAssetType>& AssetTypes()
{
    static const std::vector<SAssetType> s_Types = {
        {"File", &res::AssetTypeFile, [] { return std::make_unique<res::CCommonAssetDesc>(); }, true},
        {"Gui", &res::AssetTypeGui, [] { return std::make_unique<res::CGuiAssetDesc>(); }, true, CheckGuiNumbers},
        {"ParticlesSystem", &res::AssetTypeParticlesSystem,
         [] { return std::make_unique<res::CCommonAssetDesc>(); }, true, nullptr, PackParticles},
        {"Clip", &res::AssetTypeClip, [] { return std::make_unique<res::CCommonAssetDesc>(); }, true, nullptr,
         PackClip},
        {"Video", &res::AssetTypeVideo, [] { return std::make_unique<res::CVideoAssetDesc>(); }, false,
         CheckVideo},
        {"Strings", &res::AssetTypeStrings, [] { return std::make_unique<res::CStringsAssetDesc>(); }, true,
         nullptr, PackStrings},
        {"Strings_2", &res::AssetTypeStrings2, [] { return std::make_unique<res::CStringsAssetDesc>(); },
         true, nullptr, PackStringsContainer},
        {"Image", &res::AssetTypeImage, [] { return std::make_unique<res::CImageAssetDesc>(); }, false,
         nullptr, PackImage},
        {"Atlas", &res::AssetTypeAtlas, [] { return std::make_unique<res::CImageAssetDesc>(); }, false,
         nullptr, PackImage},
        {"AnimatedImage_3", &res::AssetTypeAnimatedImage3,
         [] { return std::make_unique<res::CAnimImageAssetDescV3>(); }, false, nullptr, PackAnimatedImage},
        {"Font_3", &res::AssetTypeFont3, [] { return std::make_unique<res::CFontAssetDescV3>(); }, true,
         nullptr, PackFont},
        {"Sound", &res::AssetTypeSound, [] { return std::make_unique<sound::CSoundAssetDesc>(); }, false,
         nullptr, PackSound},
        {"Shader", &res::AssetTypeShader, [] { return std::make_unique<res::CShaderAssetDesc>(); }, false,
         nullptr, PackShader},
        {"Alphamasks", &res::AssetTypeAlphamasks, [] { return std::make_unique<res::CCommonAssetDesc>(); },
         true, nullptr, PackAlphamasks},
    };
    return s_Types;
}

// Every manifest attribute becomes an identifier: values of 88 characters or more are kept back and named.
bool IsTooLong(std::string_view value)
{
    // The capacity itself is already too long: with 88, a value of 87 characters passes and one of
    // 88 does not.
    return value.size() >= IdString::Capacity();
}

// A profile or alias element: its attributes as written.
class CAttributeElement final : public res::CXmlSelfLoadedData
{
public:
    // An over-long value is dropped and only its attribute name is kept. Loading goes on, and
    // Describe refuses the element once it sees `tooLong` set.
    bool OnAttribute(misc::XmlElement*, int, std::string_view name, std::string_view value, bool) override
    {
        if (IsTooLong(value))
            tooLong = name;
        else
            attributes[std::string(name)] = std::string(value);
        return true;
    }

    // A missing attribute reads the same as an empty one. Describe refuses an empty name, while an
    // empty root simply adds no folder to the source path.
    std::string Get(const char* name) const
    {
        const auto found = attributes.find(name);
        return found != attributes.end() ? found->second : std::string();
    }

    std::map<std::string, std::string> attributes;
    std::string tooLong;
};

// An asset element, bound onto its descriptor; over-long values never reach it.
class CAssetElement final : public res::CXmlSelfLoadedData
{
public:
    // The type comes from the row because several rows share a descriptor class: Image and Atlas
    // both make a CImageAssetDesc, and only SetType tells them apart.
    CAssetElement(const SAssetType& type) : assetType(type), desc(type.make()) { desc->SetType(*type.type); }

    bool OnChildElement(misc::XmlElement* stack, int depth, res::SXmlBinding& binding) override
    {
        return desc->OnChildElement(stack, depth, binding);
    }
    bool OnAttribute(misc::XmlElement* stack, int depth, std::string_view name, std::string_view value,
                     bool utf8) override
    {
        // Success is reported to the loader here and the refusal is left to Describe, which can
        // name the asset through Label.
        if (IsTooLong(value))
        {
            tooLong = name;
            return true;
        }
        return desc->OnAttribute(stack, depth, name, value, utf8);
    }
    bool OnElementEnd() override { return desc->OnElementEnd(); }
    bool OnChildElementEnd(const res::SXmlBinding& child) override { return desc->OnChildElementEnd(child); }

    // Built on demand, since the id is known only after the attributes have been read. An Image
    // with the id `logo` gives "Image 'logo'", and one without an id gives "Image ''".
    std::string Label() const
    {
        return std::string(assetType.element) + " '" + std::string(desc->GetId().Text()) + "'";
    }

    // Refers to a row of the static table in AssetTypes, which outlives the element.
    const SAssetType& assetType;
    std::unique_ptr<CXmlAssetDesc> desc;
    std::string tooLong;
};

// The "package" root element.
class CManifest final : public res::CXmlSelfLoadedData
{
public:
    bool OnAttribute(misc::XmlElement*, int, std::string_view name, std::string_view value, bool) override
    {
        // The id is kept at full length as a plain string, so that Describe can quote it when it
        // is too long for an IdString. Other attributes of the root are ignored.
        if (name == "id")
            id = std::string(value);
        bound = true;
        return true;
    }

    bool OnChildElement(misc::XmlElement* stack, int depth, res::SXmlBinding& binding) override
    {
        bound = true;
        const std::string_view name = stack[depth].Name();
        binding.name = IdString(name);
        if (name == "profile" || name == "alias")
        {
            auto& list = name == "profile" ? profiles : aliases;
            // Elements are held by pointer because `binding.object` refers to this one while it is
            // being loaded, and a later push_back may move the vector's own storage.
            list.push_back(std::make_unique<CAttributeElement>());
            binding.object = list.back().get();
            return true;
        }
        for (const SAssetType& type : AssetTypes())
        {
            if (name == type.element)
            {
                assets.push_back(std::make_unique<CAssetElement>(type));
                binding.object = assets.back().get();
                return true;
            }
        }
        // The name is recorded before the load is stopped, so Describe can report the element
        // itself rather than a general XML failure.
        unknown = std::string(name);
        return false;
    }

    bool OnElementEnd() override
    {
        bound = true;
        return true;
    }

    // Set by each callback of the root element. If it is still false after loading, no `package`
    // element was met.
    bool bound = false;
    std::string id;
    std::string unknown;
    std::vector<std::unique_ptr<CAttributeElement>> profiles;
    std::vector<std::unique_ptr<CAttributeElement>> aliases;
    std::vector<std::unique_ptr<CAssetElement>> assets;
};

bool ReadBytes(const fsys::path& path, std::vector<uint8_t>& out)
{
    std::error_code error;
    // The error_code overload turns a missing file or a failed query into false instead of an
    // exception, and a directory is refused here too. An empty regular file is accepted and gives
    // zero bytes.
    if (!fsys::is_regular_file(path, error))
        return false;
    std::ifstream in(path, std::ios::binary);
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace

// Returns false so that a caller can refuse in one statement, `return Fail(...)`. A later call
// replaces the message.
bool CPackageBuilder::Fail(std::string error)
{
    m_Error = std::move(error);
    return false;
}

// Collects at most one candidate from each folder, then refuses if both folders supplied one. The
// two kinds of failure are told apart by m_SourceProblem: it is set when the name is ambiguous and
// untouched when the source is missing. With base `assets`, root `hd/` and name `a.png`, the order
// is `assets/hd/a.png`, `assets/a.png`, then the same two under the source root.
bool CPackageBuilder::ReadSource(const fsys::path& base, const std::string& profileRoot,
                                 const std::string& name, std::vector<uint8_t>& bytes)
{
    std::vector<fsys::path> found;
    // The cast gives both list entries the type `const fsys::path*`; with mixed pointer types the
    // braced list would not compile.
    for (const fsys::path* folder : {&base, static_cast<const fsys::path*>(&m_SourceRoot)})
    {
        if (folder->empty())
            continue;
        std::error_code error;
        for (const fsys::path& candidate : {*folder / profileRoot / name, *folder / name})
        {
            if (fsys::is_regular_file(candidate, error))
            {
                found.push_back(candidate);
                // A file under the profile's root hides the shared one in the same folder, so that
                // pair is an override and not a conflict.
                break;
            }
        }
    }
    if (found.size() == 2)
    {
        m_SourceProblem =
            "source '" + name + "' is both '" + found[0].string() + "' and '" + found[1].string() + "'";
        return false;
    }
    if (found.empty() || !ReadBytes(found[0], bytes))
        return false;
    // Several profiles may read the same shared source. Searching before adding lists it once and
    // keeps the order of first reading.
    if (std::find(m_FilesRead.begin(), m_FilesRead.end(), found[0]) == m_FilesRead.end())
        m_FilesRead.push_back(found[0]);
    return true;
}

// Resolves each looked-up name to an index, then places one asset per round. With ids A, B, C
// where A names C, the first round passes over A and takes B, the second takes C, and the third
// takes A, so `order` becomes 1, 2, 0.
bool CPackageBuilder::OrderAssets(const std::vector<IdString>& ids,
                                  const std::vector<std::vector<IdString>>& lookups,
                                  std::vector<size_t>& order)
{
    const size_t count = ids.size();
    std::vector<std::vector<size_t>> needs(count);
    for (size_t asset = 0; asset < count; ++asset)
    {
        for (const IdString& name : lookups[asset])
        {
            size_t target = 0;
            // `target` ends at `count` when the name is not among the ids. An asset that names
            // itself gets its own index as a need, can never become ready and is therefore refused
            // as a cycle.
            while (target < count && !(ids[target] == name))
                ++target;
            if (target == count)
                m_Warnings.push_back("'" + std::string(ids[asset].Text()) + "' names '" +
                                     std::string(name.Text()) + "', which is not in the package");
            else
                needs[asset].push_back(target);
        }
    }
    // Stable: each round takes the first asset in manifest order whose needs are all placed.
    std::vector<bool> placed(count, false);
    order.clear();
    while (order.size() < count)
    {
        // The search starts again from the front each round, because the asset just placed may
        // have freed an earlier one. Going on from the last position would lose manifest order.
        size_t next = 0;
        for (; next < count; ++next)
        {
            if (placed[next])
                continue;
            bool ready = true;
            for (size_t need : needs[next])
                ready = ready && placed[need];
            if (ready)
                break;
        }
        if (next == count)
        {
            // Fewer than `count` assets are placed at this point, so an unplaced one exists and
            // the search stays in range.
            size_t stuck = 0;
            while (placed[stuck])
                ++stuck;
            return Fail("'" + std::string(ids[stuck].Text()) + "' is part of a cycle of lookups");
        }
        placed[next] = true;
        order.push_back(next);
    }
    return true;
}

// Works from cheap checks to costly ones: the manifest's form, profiles, aliases, counts, each
// asset's attributes and the lookup order, and only then the source files. `content` is reset
// midway and filled step by step, so it may be partly filled after a refusal and is to be used
// only when this returns true.
bool CPackageBuilder::Describe(const fsys::path& manifestPath, SPackageContent& content)
{
    m_Error.clear();
    m_Warnings.clear();
    // A text left over from an earlier run would make the packer loop below refuse its first
    // asset, because that loop tests this member after each pack call.
    m_SourceProblem.clear();
    // The manifest is listed before it is opened, and the sound group file follows it; ReadSource
    // appends the sources behind them.
    m_FilesRead.assign(1, manifestPath);
    if (!m_SoundGroups.empty())
        m_FilesRead.push_back(m_SoundGroups);
    std::vector<uint8_t> xml;
    if (!ReadBytes(manifestPath, xml))
        return Fail("can not read manifest '" + manifestPath.string() + "'");

    CManifest manifest;
    // Only a view into `xml`, so the buffer has to stay alive and unchanged while the manifest is
    // loaded.
    const std::string_view text(reinterpret_cast<const char*>(xml.data()), xml.size());
    const res::Result read = res::LoadXmlObject(manifest, IdString("package"), text);
    // Tested ahead of `read`, because an unknown element also makes the load callback fail and
    // would otherwise be reported as malformed XML.
    if (!manifest.unknown.empty())
        return Fail("unknown element '" + manifest.unknown + "'");
    if (read != res::ResOk)
        return Fail("manifest '" + manifestPath.string() + "' is not well-formed XML");
    if (!manifest.bound)
        return Fail("manifest has no 'package' element");
    if (manifest.id.empty() || IsTooLong(manifest.id))
        return Fail("package: id '" + manifest.id + "' is empty or has 88 or more characters");

    content = SPackageContent();
    content.id = IdString(manifest.id);
    const fsys::path base = manifestPath.parent_path();

    // Runs parallel to `content.profiles`: the root at an index belongs to the profile at that
    // index, and the loops below rely on it.
    std::vector<std::string> roots;
    for (const auto& profile : manifest.profiles)
    {
        const IdString name(profile->Get("name"));
        if (!profile->tooLong.empty() || name.IsEmpty())
            return Fail("profile '" + profile->Get("name") + "': name is empty or has 88 or more characters");
        for (const IdString& known : content.profiles)
        {
            if (known == name)
                return Fail("profile '" + std::string(name.Text()) + "': duplicate name");
        }
        content.profiles.push_back(name);
        roots.push_back(profile->Get("root"));
    }
    if (content.profiles.empty())
        return Fail("package '" + manifest.id + "' has no profile");
    for (const auto& alias : manifest.aliases)
    {
        const IdString name(alias->Get("name"));
        const IdString target(alias->Get("profile"));
        if (!alias->tooLong.empty() || name.IsEmpty())
            return Fail("alias '" + alias->Get("name") + "': name is empty or has 88 or more characters");
        // Aliases are resolved after the whole manifest is loaded, so an alias element may stand
        // before the profile it names. An alias of another alias is refused, as only profile names
        // are searched.
        bool known = false;
        for (const IdString& profile : content.profiles)
            known = known || profile == target;
        if (!known)
            return Fail("alias '" + std::string(name.Text()) + "': names no profile '" +
                        alias->Get("profile") + "'");
        content.aliases.emplace_back(name, target);
    }
    if (manifest.assets.empty())
        return Fail("package '" + manifest.id + "' is empty");
    // CPackageWriter::Write answers too high a count with an empty result, which Build reports as
    // a size problem. Refusing here gives the real reason.
    if (manifest.assets.size() > CPackageWriter::MaxAssets ||
        content.profiles.size() > CPackageWriter::MaxProfiles)
        return Fail("package '" + manifest.id + "' has more than 65535 assets or 255 profiles");

    std::vector<IdString> ids;
    std::vector<std::vector<IdString>> lookups;
    for (const auto& asset : manifest.assets)
    {
        CXmlAssetDesc& desc = *asset->desc;
        if (!asset->tooLong.empty())
            return Fail(asset->Label() + ": attribute '" + asset->tooLong + "' has 88 or more characters");
        if (desc.GetId().IsEmpty())
            return Fail(asset->Label() + ": no id");
        for (const IdString& id : ids)
        {
            if (id == desc.GetId())
                return Fail(asset->Label() + ": duplicate id");
        }
        // A type with a packer may leave the first file out, and it is then up to the packer to
        // accept that. The plain path needs it, since CheckVideo dereferences block 0 without
        // testing it.
        if (desc.GetFirstFile().IsEmpty() && !asset->assetType.pack)
            return Fail(asset->Label() + ": no source file");
        if (!asset->assetType.prebuiltAllowed && res::HasBinDumpPrefix(desc.GetFirstFile().Text()))
            return Fail(asset->Label() + ": prebuilt data '" + std::string(desc.GetFirstFile().Text()) +
                        "' can not be packaged yet");
        desc.SetPackageId(content.id);
        ids.push_back(desc.GetId());
        // An entry is added even for an asset that names nothing, so that `lookups` and `ids` keep
        // matching indices for OrderAssets.
        lookups.emplace_back();
        desc.CollectLookups(lookups.back());
    }
    std::vector<size_t> order;
    if (!OrderAssets(ids, lookups, order))
        return false;

    // One list per profile, each filled in the same `order`. An index therefore means the same
    // asset in each profile, which CPackageWriter relies on; the assets end up in lookup order,
    // not manifest order.
    content.assets.assign(content.profiles.size(), {});
    // Records already packed, by asset id and separately for each profile. Since `order` puts
    // looked-up assets first, a packer can find their records here, but only those of types that
    // have a packer themselves, as the plain path adds nothing.
    std::vector<std::map<IdString, std::vector<uint8_t>, StringLess>> packed(content.profiles.size());
    for (size_t index : order)
    {
        const CAssetElement& asset = *manifest.assets[index];
        const CXmlAssetDesc& desc = *asset.desc;
        if (asset.assetType.pack)
        {
            for (size_t profile = 0; profile < content.profiles.size(); ++profile)
            {
                // Captures the loop's locals by reference, so it is valid only during this pack
                // call and must not be kept by the packer.
                const auto read = [&](const std::string& name, std::vector<uint8_t>& bytes)
                { return ReadSource(base, roots[profile], name, bytes); };
                SPackageAsset packagedAsset;
                const std::string problem = asset.assetType.pack(
                    desc, SPackContext{read, &packed[profile], &m_Warnings, !m_SoundGroups.empty()}, packagedAsset);
                // Asked before the packer's own result. The packer sees just a false from `read`,
                // while this text names both places the source was found in.
                if (!m_SourceProblem.empty())
                    return Fail(asset.Label() + ": " + m_SourceProblem);
                if (!problem.empty())
                    return Fail(asset.Label() + ": " + problem);
                for (const auto& block : packagedAsset.blocks)
                {
                    // The writer stores a block's length in 32 bits and puts a count in front of
                    // the data. The limit is 4294967280 bytes, 16 short of 4 GiB, so the cast
                    // there can not cut the length.
                    if (block && block->size() > 0xFFFFFFF0u)
                        return Fail(asset.Label() + ": data passes 4 GiB");
                }
                // The copy must come before the move on the next line, which empties the record.
                packed[profile][desc.GetId()] = packagedAsset.record;
                content.assets[profile].push_back(std::move(packagedAsset));
            }
            continue;
        }
        // Without a packer the record depends on the descriptor alone, so it is written once and
        // copied into each profile; only the blocks differ.
        std::vector<uint8_t> record(desc.GetDescSize());
        desc.WriteRecord(record.data());
        const IdString* files[2] = {&desc.GetFirstFile(), &desc.GetSecondFile()};
        for (size_t profile = 0; profile < content.profiles.size(); ++profile)
        {
            SPackageAsset packaged;
            packaged.record = record;
            // Stops at the first empty name, which keeps the rule that block 1 exists only after
            // block 0.
            for (int block = 0; block < 2 && !files[block]->IsEmpty(); ++block)
            {
                const std::string name(files[block]->Text());
                std::vector<uint8_t> bytes;
                if (!ReadSource(base, roots[profile], name, bytes))
                    return Fail(
                        asset.Label() + ": " +
                        (m_SourceProblem.empty() ? "missing source '" + name + "'" : m_SourceProblem));
                if (bytes.size() > 0xFFFFFFF0u)
                    return Fail(asset.Label() + ": source '" + name + "' passes 4 GiB");
                packaged.blocks[block] = std::move(bytes);
            }
            // Runs for each profile, because a profile's root can supply different bytes under the
            // same name.
            if (asset.assetType.check)
            {
                const std::string problem = asset.assetType.check(desc, packaged);
                if (!problem.empty())
                    return Fail(asset.Label() + ": " + problem);
            }
            content.assets[profile].push_back(std::move(packaged));
        }
    }
    return true;
}

// The path is stored only on success, so a failed call leaves an earlier one in force. Once set,
// it makes Describe list the file among those read and tells the packers that sound groups were
// given.
bool CPackageBuilder::UseSoundGroups(const fsys::path& file)
{
    if (!sound::CCustomSoundGroups::UseFile(CPathString(file.u16string())))
        return Fail("can not read sound groups '" + file.string() + "'");
    m_SoundGroups = file;
    return true;
}

// The output is not touched until both Describe and Write have succeeded, so a refused manifest
// leaves an existing package as it was.
bool CPackageBuilder::Build(const fsys::path& manifest, const fsys::path& out)
{
    SPackageContent content;
    if (!Describe(manifest, content))
        return false;
    const std::vector<uint8_t> bytes = CPackageWriter::Write(content);
    // Describe has already limited the asset and profile counts, so an empty result can only mean
    // the size here.
    if (bytes.empty())
        return Fail("package '" + std::string(content.id.Text()) + "' passes 4 GiB");

    fsys::path temporary = out;
    // Appended to the whole name, so `game.pkg` becomes `game.pkg.tmp`. It lies in the same
    // folder, which lets the rename replace the target without copying between file systems.
    temporary += ".tmp";
    {
        // The inner scope closes the stream before the rename, which would otherwise act on an
        // open file with data perhaps still buffered.
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!file.good())
            return Fail("can not write '" + temporary.string() + "'");
    }
    std::error_code error;
    fsys::rename(temporary, out, error);
    if (error)
    {
        // `error` is reused and its new value ignored: the failed rename is what gets reported,
        // whether or not the clean-up works.
        fsys::remove(temporary, error);
        return Fail("can not write '" + out.string() + "'");
    }
    return true;
}

} // namespace vx::tools
