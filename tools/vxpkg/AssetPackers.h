#pragma once

#include "PackageWriter.h"
#include "vx/misc/String.h"
#include "vx/res/XmlAssetDesc.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vx::tools
{

// What a type's packer may use while it packs one asset for one profile.
struct SPackContext
{
    // A source file as the builder finds it (profile root first); false when it is missing.
    std::function<bool(const std::string& name, std::vector<uint8_t>& out)> readSource;
    // The records of the assets of this profile packed so far, by id (the assets it names come first).
    const std::map<IdString, std::vector<uint8_t>, StringLess>* packed = nullptr;
    std::vector<std::string>* warnings = nullptr;
    // Sound types must name a built-in group or one of the process's custom groups.
    bool checkSoundGroups = false;
};

// Packs one asset: writes its record and blocks into `out`. Answers why it can not, or empty.
using AssetPacker = std::function<std::string(const res::CXmlAssetDesc& desc, const SPackContext& context,
                                              SPackageAsset& out)>;

std::string PackStrings(const res::CXmlAssetDesc& desc, const SPackContext& context, SPackageAsset& out);
std::string PackStringsContainer(const res::CXmlAssetDesc& desc, const SPackContext& context,
                                 SPackageAsset& out);
std::string PackImage(const res::CXmlAssetDesc& desc, const SPackContext& context, SPackageAsset& out);
std::string PackAnimatedImage(const res::CXmlAssetDesc& desc, const SPackContext& context,
                              SPackageAsset& out);
std::string PackFont(const res::CXmlAssetDesc& desc, const SPackContext& context, SPackageAsset& out);
// Decodes every image an "Alphamasks" list names (already packed, own or atlas picture, frame 0 of an
// animation) into one alpha bindump; the record's file becomes "_b_" + the list's name.
std::string PackAlphamasks(const res::CXmlAssetDesc& desc, const SPackContext& context, SPackageAsset& out);
// Clip XML is compiled: "_b_<source>" stores the block compiled from <source>, plain XML stays text once
// it compiles.
std::string PackClip(const res::CXmlAssetDesc& desc, const SPackContext& context, SPackageAsset& out);
// Particle XML is parsed with the engine's reader: "_b_<source>" stores the 384-byte emitter parsed from
// <source>, plain XML stays text once it parses; XML without a "particle" element is refused.
std::string PackParticles(const res::CXmlAssetDesc& desc, const SPackContext& context, SPackageAsset& out);
std::string PackSound(const res::CXmlAssetDesc& desc, const SPackContext& context, SPackageAsset& out);
// "vertex_src" into block 0 (empty for a pixel-only shader) and "fragment_src" into block 1.
std::string PackShader(const res::CXmlAssetDesc& desc, const SPackContext& context, SPackageAsset& out);

} // namespace vx::tools
