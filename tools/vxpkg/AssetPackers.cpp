/*
 * Turns one asset descriptor into the record and data blocks that a package stores, with one Pack
 * function for each kind of asset. Source bytes come in through the context's readSource, usually
 * straight into a block, where they are measured, checked or replaced by their compiled form.
 * Image, font and alpha-mask packing also look up records packed earlier, so a referenced asset
 * has to be packed before the one that names it. An empty string means success and any other
 * string is the error text. On an error `out` may already hold a record or a partly filled block,
 * so its content counts only after success.
 */
#include "AssetPackers.h"

#include "vx/anim/ClipBlock.h"
#include "vx/anim/ClipsXml.h"

#include "vx/graphics/FontBlock.h"
#include "vx/graphics/ParticleXml.h"
#include "vx/graphics/PvrContainer.h"
#include "vx/imagelib/ImageLib.h"
#include "vx/misc/TextConversion.h"
#include "vx/res/AlphaBindumpWriter.h"
#include "vx/res/AnimImageAssetDescV3.h"
#include "vx/res/AssetDescHead.h"
#include "vx/res/AssetRecordView.h"
#include "vx/res/CommonAssetDesc.h"
#include "vx/res/FontAssetDescV3.h"
#include "vx/res/ImageAssetDesc.h"
#include "vx/res/ResourceNames.h"
#include "vx/res/ShaderAssetDesc.h"
#include "vx/res/StringTable.h"
#include "vx/res/StringsAssetDesc.h"
#include "vx/res/StringsContainer.h"
#include "vx/res/XmlBinding.h"
#include "vx/sound/OggVorbisStream.h"
#include "vx/sound/SoundAssetDesc.h"
#include "vx/sound/SoundGroups.h"

#include <memory>

namespace vx::tools
{
namespace
{

using res::CAnimImageAssetDescV3;
using res::CImageAssetDesc;

std::vector<uint8_t> RecordOf(const res::CXmlAssetDesc& desc)
{
    // WriteRecord gets a bare pointer and no length, so GetDescSize has to cover all that it
    // writes.
    std::vector<uint8_t> record(desc.GetDescSize());
    desc.WriteRecord(record.data());
    return record;
}

std::string Missing(const std::string& name)
{
    return "missing source '" + name + "'";
}

// A source's string table packed as packages store it.
std::string PackTable(const SPackContext& context, const std::string& name, std::vector<uint8_t>& out)
{
    std::vector<uint8_t> xml;
    if (!context.readSource(name, xml))
        return Missing(name);
    res::CStringTable table;
    if (!res::ParseStringTable(table, reinterpret_cast<const char*>(xml.data()), xml.size(), false))
        return "string table '" + name + "' is not well-formed XML";
    // `out` is assigned only after the parse succeeded, so a malformed table leaves it as it was.
    out = res::WritePackedStringTable(table);
    return {};
}

// An owned copy of a descriptor, made by reading its own record back.
template <typename Desc> std::unique_ptr<Desc> CopyOf(const std::vector<uint8_t>& record)
{
    const misc::CByteView bytes(record.data(), record.size());
    res::SAssetDescHead head;
    // Null when the head can not be read. The head's type is not compared with Desc here, so the
    // caller has to pick the class that fits the record.
    if (!head.Read(bytes))
        return nullptr;
    return Desc::FromRecord(res::CAssetRecordView(bytes, head));
}

// The image descriptors packed so far, for the lookups of validation.
class CPackedImages
{
public:
    // Keeps a reference, so the context has to outlive this object.
    explicit CPackedImages(const SPackContext& context) : m_Context(context) {}

    // Null when the id has not been packed. Otherwise the pointer stays valid for the life of this
    // object: m_Copies holds each descriptor by unique_ptr, so growth of the vector moves the
    // owners and not the descriptors. Each successful lookup adds a fresh copy, even for an id
    // asked for before.
    const CImageAssetDesc* Find(const IdString& id)
    {
        const auto record = m_Context.packed->find(id);
        if (record == m_Context.packed->end())
            return nullptr;
        m_Copies.push_back(CopyOf<CImageAssetDesc>(record->second));
        return m_Copies.back().get();
    }
    CImageAssetDesc::ImageLookup Lookup()
    {
        // The callable captures `this`, so it must not be kept beyond the life of this object.
        return [this](const IdString& id) { return Find(id); };
    }

private:
    const SPackContext& m_Context;
    std::vector<std::unique_ptr<CImageAssetDesc>> m_Copies;
};

// The picture's size from its header; a stated size must agree. Without a readable header the size must
// be stated.
std::string TakePictureSize(CImageAssetDesc& image, const std::string& name,
                            const std::vector<uint8_t>& bytes)
{
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t format = 1; // the decoders give BGRA8
    const CPathString path(misc::Utf8ToWide(name));
    const fs::CFileData data{bytes.data(), static_cast<uint32_t>(bytes.size()), fs::FileDataView};
    // The reader is chosen by file name, not by content. Only the PVR reader is handed `format`;
    // for other pictures it keeps the value set above.
    const bool known = graphics::IsPvrFileName(path.Text())
                           ? graphics::GetPvrInfo(path, width, height, format, {bytes.data(), bytes.size()})
                           : imagelib::GetImageInfo(path, width, height, data);
    // An unreadable header is no error at this point: the stated size stays as it is, and
    // FinishImage rejects the image if that size is zero.
    if (!known)
        return {};
    const res::CXmlSize stated = image.GetImageSize();
    // The test has to come before the casts to 16 bits, which would turn a width of 65536 into 0.
    if (width > 0xFFFF || height > 0xFFFF)
        return "'" + name + "' is larger than 65535 pixels";
    const res::CXmlSize read(static_cast<uint16_t>(width), static_cast<uint16_t>(height));
    // A zero size counts as not stated. With a header of 256x128, a stated 256x128 or nothing
    // passes, while a stated 128x128 is refused.
    if (!stated.IsZero() && !(stated == read))
        return "stated image size contradicts '" + name + "'";
    image.SetImageSize(read);
    // Zero means that no format was given, so a format already in the descriptor wins over the one
    // found here.
    if (image.GetInternalFormat() == 0)
        image.SetInternalFormat(static_cast<uint16_t>(format));
    return {};
}

// The record as it is and the first file as block 0.
std::string PackFirstFile(const res::CXmlAssetDesc& desc, const SPackContext& context, SPackageAsset& out)
{
    const std::string file(desc.GetFirstFile().Text());
    if (file.empty())
        return "no source file";
    out.record = RecordOf(desc);
    // The block has to exist before it is dereferenced as the target of the read. An empty source
    // file therefore still gives a block, of zero length.
    out.blocks[0].emplace();
    return context.readSource(file, *out.blocks[0]) ? std::string() : Missing(file);
}

// The last step shared by still and animated images. The record is written at the very end, so
// that it carries the size set by the caller and the state in which Validate leaves the
// descriptor.
std::string FinishImage(CImageAssetDesc& image, CPackedImages& images, SPackageAsset& out)
{
    image.Validate(images.Lookup());
    // Catches a picture whose header could not be read and whose size was not stated, as well as
    // an atlas that has no size itself.
    if (image.GetImageSize().IsZero())
        return "image has no size";
    out.record = RecordOf(image);
    return {};
}

// The "Alphamasks" list document: "res" children name images by "id"; everything else is ignored.
class CAlphamaskList final : public res::CXmlSelfLoadedData
{
public:
    class CEntry final : public res::CXmlSelfLoadedData
    {
    public:
        explicit CEntry(std::vector<IdString>& ids) : m_Ids(ids) {}
        bool OnAttribute(misc::XmlElement*, int, std::string_view name, std::string_view value, bool) override
        {
            // Ids are kept in document order and duplicates stay, so an image listed twice is
            // decoded twice. Other attributes are accepted and dropped.
            if (name == "id")
                m_Ids.emplace_back(value);
            return true;
        }

    private:
        std::vector<IdString>& m_Ids;
    };

    bool OnChildElement(misc::XmlElement* stack, int depth, res::SXmlBinding& binding) override
    {
        if (stack[depth].Name() == "res")
        {
            // One entry object serves all "res" elements. It keeps nothing between them, since
            // each id goes straight into the list.
            binding.object = &m_Entry;
            binding.name = IdString("res");
        }
        return true;
    }

    std::vector<IdString> ids;

private:
    // The entry refers to this object's own `ids`. A copied list would therefore still append to
    // the vector of the list it was copied from.
    CEntry m_Entry{ids};
};

// The descriptor of a packed image asset, of its record's class.
std::unique_ptr<CImageAssetDesc> PackedImage(const SPackContext& context, const IdString& id)
{
    const auto record = context.packed->find(id);
    if (record == context.packed->end())
        return nullptr;
    const misc::CByteView bytes(record->second.data(), record->second.size());
    res::SAssetDescHead head;
    if (!head.Read(bytes))
        return nullptr;
    // The class of the copy matters to PictureFileOf, which tests it with dynamic_cast; a copy
    // made as a plain CImageAssetDesc would fail that test.
    if (head.type == res::AssetTypeAnimatedImage3)
        return CopyOf<CAnimImageAssetDescV3>(record->second);
    return CopyOf<CImageAssetDesc>(record->second);
}

// The file whose picture an image shows: its own, its atlas's, or its base image's.
std::string PictureFileOf(const SPackContext& context, const CImageAssetDesc& image)
{
    std::unique_ptr<CImageAssetDesc> source;
    const CImageAssetDesc* current = &image;
    // Follows references through at most four descriptors, so that images naming each other in a
    // circle can not loop forever. For an image cut from an atlas, step 0 finds no file of its own
    // and moves on to the second file, and step 1 returns the atlas's file. An id that is not
    // packed ends the walk with an empty result.
    for (int step = 0; step < 4 && current; ++step)
    {
        if (!current->GetFirstFile().IsEmpty())
            return std::string(current->GetFirstFile().Text());
        const auto* animation = dynamic_cast<const CAnimImageAssetDescV3*>(current);
        const IdString& next = animation && !animation->GetBaseImage().IsEmpty() ? animation->GetBaseImage()
                                                                                 : current->GetSecondFile();
        // `next` may refer into the descriptor that `source` owns. This is sound because the
        // lookup finishes before the assignment frees the old descriptor; `next` must not be used
        // after this line.
        source = PackedImage(context, next);
        current = source.get();
    }
    return {};
}

// The glyph table of a "_b_<source>" font, built over the size of its still image packed before it.
std::string PackFontBlock(const res::CFontAssetDescV3& font, const std::string& source,
                          const SPackContext& context, std::vector<uint8_t>& out)
{
    std::vector<uint8_t> geometry;
    if (!context.readSource(source, geometry))
        return Missing(source);
    const std::string imageLabel = "image '" + std::string(font.GetImageAssetId().Text()) + "'";
    const auto record = context.packed->find(font.GetImageAssetId());
    if (record == context.packed->end())
        return imageLabel + " is not in the package";
    res::SAssetDescHead head;
    const std::unique_ptr<CImageAssetDesc> image = CopyOf<CImageAssetDesc>(record->second);
    // The order of the tests counts: head.type means something only after Read has succeeded, and
    // the image is dereferenced only after the null test. A second file marks an image that is
    // part of an atlas, whose size would not be that of the font's own picture.
    if (!head.Read(misc::CByteView(record->second.data(), record->second.size())) ||
        !(head.type == res::AssetTypeImage) || !image || !image->GetSecondFile().IsEmpty())
        return imageLabel + " is not one whole still image";
    const res::CXmlSize size = image->GetImageSize();
    out = graphics::BuildFontBlock({reinterpret_cast<const char*>(geometry.data()), geometry.size()},
                                   size.width, size.height);
    // The finished block is loaded once as a check, so a table that the loader refuses fails here
    // and is not packed.
    return graphics::LoadFontBlock(out) ? std::string()
                                        : "the glyph table built from '" + source + "' is damaged";
}

// The source a compiled asset names: its file, without the "_b_" of a prebuilt one.
std::string SourceOf(const res::CXmlAssetDesc& desc)
{
    const std::string file(desc.GetFirstFile().Text());
    // The string_view's size leaves out the terminating zero, so three characters are cut:
    // "_b_walk.xml" gives "walk.xml". A name without the prefix is returned unchanged.
    return res::HasBinDumpPrefix(file) ? file.substr(std::string_view(res::BinDumpPrefix).size()) : file;
}

// The record as it is and the source's text into block 0; `prebuilt` tells whether the package stores
// what the source compiles to instead.
std::string ReadCompiledSource(const res::CXmlAssetDesc& desc, const SPackContext& context, SPackageAsset& out,
                               bool& prebuilt)
{
    // Set before the first return, so the caller's flag is valid on failure too.
    prebuilt = res::HasBinDumpPrefix(desc.GetFirstFile().Text());
    const std::string source = SourceOf(desc);
    if (source.empty())
        return "no source file";
    // The record keeps the name as the descriptor states it, prefix included, while the text is
    // read from the name without it. For "_b_walk.xml" the record says "_b_walk.xml" and the bytes
    // come from "walk.xml".
    out.record = RecordOf(desc);
    // Block 0 is not created here. The caller must have emplaced it, or this dereferences an empty
    // optional.
    return context.readSource(source, *out.blocks[0]) ? std::string() : Missing(source);
}

// The sound as the engine will play it: Ogg Vorbis, mono or stereo, not empty.
std::string CheckSoundData(std::string_view file, const std::vector<uint8_t>& bytes)
{
    const std::string name = "'" + std::string(file) + "'";
    sound::COggVorbisStream stream;
    stream.SetData(bytes.data(), static_cast<uint32_t>(bytes.size()));
    if (!stream.Open())
    {
        // The channel count separates two causes of a failed Open: a six-channel file is reported
        // by its count, and one with a count of 2 or less as not being Ogg Vorbis.
        const int channels = stream.GetHeaderChannels();
        return channels > 2 ? name + " has " + std::to_string(channels) + " channels, not 1 or 2"
                            : name + " is not an Ogg Vorbis sound";
    }
    if (stream.GetDuration() <= 0.0)
        return name + " lasts no time";
    return {};
}

} // namespace

std::string PackAlphamasks(const res::CXmlAssetDesc& desc, const SPackContext& context, SPackageAsset& out)
{
    const std::string name(desc.GetFirstFile().Text());
    // A name that already has the prefix is stored byte for byte: no list is parsed and no image
    // is decoded.
    if (res::HasBinDumpPrefix(name))
        return PackFirstFile(desc, context, out);
    std::vector<uint8_t> xml;
    if (!context.readSource(name, xml))
        return Missing(name);
    CAlphamaskList list;
    const std::string_view text(reinterpret_cast<const char*>(xml.data()), xml.size());
    if (res::LoadXmlObject(list, IdString("Alphamasks"), text) != res::ResOk)
        return "alpha-mask list '" + name + "' is not an \"Alphamasks\" document";

    std::vector<res::SAlphaMask> masks;
    // The masks are built in list order. The first image that fails ends the whole asset, so no
    // bindump is written with a mask left out.
    for (const IdString& id : list.ids)
    {
        const std::string label = "image '" + std::string(id.Text()) + "'";
        const std::unique_ptr<CImageAssetDesc> image = PackedImage(context, id);
        if (!image)
            return label + " of the alpha masks is not in the package before them";
        const std::string file = PictureFileOf(context, *image);
        // PVR files are turned away by name before anything is read, because the masks are built
        // from what the image library decodes.
        if (file.empty() || graphics::IsPvrFileName(misc::Utf8ToWide(file)))
            return label + " has no picture the alpha masks can decode";
        std::vector<uint8_t> bytes;
        if (!context.readSource(file, bytes))
            return Missing(file);
        imagelib::CDecodedImage picture;
        const fs::CFileData data{bytes.data(), static_cast<uint32_t>(bytes.size()), fs::FileDataView};
        // The empty mask is added first so that BuildAlphaMask can fill it in place through
        // masks.back().
        masks.emplace_back();
        if (!imagelib::DecodeImage(CPathString(misc::Utf8ToWide(file)), picture, data) ||
            !res::BuildAlphaMask(*image, picture, masks.back()))
            return label + ": '" + file + "' can not be decoded for its alpha mask";
    }
    out.blocks[0].emplace();
    if (!res::WriteAlphaBindump(std::move(masks), *out.blocks[0]))
        return "alpha masks of '" + name + "' are larger than 65535 pixels";
    // The descriptor passed in is const, so the new file name goes into a copy. A list "masks.xml"
    // is recorded as "_b_masks.xml", the name that takes the early return above if it is packed
    // again.
    res::CCommonAssetDesc packaged;
    packaged.CopyFrom(desc);
    packaged.SetFirstFile(IdString(std::string(res::BinDumpPrefix) + name));
    out.record = RecordOf(packaged);
    return {};
}

std::string PackStrings(const res::CXmlAssetDesc& desc, const SPackContext& context, SPackageAsset& out)
{
    const std::string name(desc.GetFirstFile().Text());
    // Without the prefix the text is stored as it is and not parsed, so malformed XML is not
    // noticed on this path.
    if (!res::HasBinDumpPrefix(name))
        return PackFirstFile(desc, context, out);
    out.record = RecordOf(desc);
    out.blocks[0].emplace();
    // std::size counts the array's terminating zero, hence the minus one: 4 - 1 = 3 characters are
    // cut, and "_b_menu.xml" reads "menu.xml".
    return PackTable(context, name.substr(std::size(res::BinDumpPrefix) - 1), *out.blocks[0]);
}

std::string PackStringsContainer(const res::CXmlAssetDesc& desc, const SPackContext& context,
                                 SPackageAsset& out)
{
    // An unchecked cast: this packer may be called only with a CStringsAssetDesc.
    const auto& strings = static_cast<const res::CStringsAssetDesc&>(desc);
    if (!res::HasBinDumpPrefix(desc.GetFirstFile().Text()))
        return "a container needs a file name beginning with '_b_'";
    if (!strings.GetContainer() || strings.GetContainer()->Tables().empty())
        return "no 'string' tables";
    std::vector<std::pair<IdString, std::vector<uint8_t>>> tables;
    for (const auto& table : strings.GetContainer()->Tables())
    {
        const std::string_view code = table.language.Text();
        // An unusual code gives a warning and no error. "en" and "deu" pass in silence, while "EN"
        // and "en-us" are reported and still packed under the code as written.
        const bool plain = (code.size() == 2 || code.size() == 3) &&
                           code.find_first_not_of("abcdefghijklmnopqrstuvwxyz") == std::string_view::npos;
        if (!plain)
            context.warnings->push_back("'" + std::string(desc.GetId().Text()) + "': language code '" +
                                        std::string(code) + "' is not 2 or 3 lower-case letters");
        // The pair is added with empty bytes first, so PackTable writes right into its final
        // place. One bad table fails the whole container.
        tables.emplace_back(table.language, std::vector<uint8_t>());
        const std::string problem = PackTable(context, std::string(table.file.Text()), tables.back().second);
        if (!problem.empty())
            return problem;
    }
    out.record = RecordOf(desc);
    out.blocks[0] = res::CStringsContainer::Write(tables);
    return {};
}

std::string PackImage(const res::CXmlAssetDesc& desc, const SPackContext& context, SPackageAsset& out)
{
    // The size and format may still change, but `desc` is const, so a copy read back from its own
    // record is worked on.
    auto image = CopyOf<CImageAssetDesc>(RecordOf(desc));
    CPackedImages images(context);
    const std::string file(desc.GetFirstFile().Text());
    if (!file.empty())
    {
        out.blocks[0].emplace();
        if (!context.readSource(file, *out.blocks[0]))
            return Missing(file);
        const std::string problem = TakePictureSize(*image, file, *out.blocks[0]);
        if (!problem.empty())
            return problem;
    }
    else if (!desc.GetSecondFile().IsEmpty())
    {
        // An image without a file of its own takes its picture from an atlas and gets no block.
        // The atlas must already be packed, since its size is read from its record.
        const CImageAssetDesc* atlas = images.Find(desc.GetSecondFile());
        if (!atlas)
            return "atlas '" + std::string(desc.GetSecondFile().Text()) + "' is not in the package";
        // Takes the size of the whole atlas and overwrites a size stated in the descriptor,
        // without the comparison that TakePictureSize makes.
        image->SetImageSize(atlas->GetImageSize());
    }
    else
    {
        return "no source file";
    }
    return FinishImage(*image, images, out);
}

std::string PackAnimatedImage(const res::CXmlAssetDesc& desc, const SPackContext& context, SPackageAsset& out)
{
    auto anim = CopyOf<CAnimImageAssetDescV3>(RecordOf(desc));
    CPackedImages images(context);
    const std::string file(desc.GetFirstFile().Text());
    if (file.empty())
        return "no source file";
    out.blocks[0].emplace();
    if (!context.readSource(file, *out.blocks[0]))
        return Missing(file);
    // The base image decides what the file is. Without one, the file is the picture itself and is
    // measured; with one, it is animation data and is parsed instead.
    if (anim->GetBaseImage().IsEmpty())
    {
        const std::string problem = TakePictureSize(*anim, file, *out.blocks[0]);
        if (!problem.empty())
            return problem;
    }
    else
    {
        // Only the presence of the base image is tested here; the copy is not used further in this
        // function.
        if (!images.Find(anim->GetBaseImage()))
            return "image '" + std::string(anim->GetBaseImage().Text()) + "' is not in the package";
        const std::string_view xml(reinterpret_cast<const char*>(out.blocks[0]->data()),
                                   out.blocks[0]->size());
        // Nothing is measured on this branch, yet FinishImage still demands a size, so it has to
        // be in the descriptor by the end of Validate.
        if (!anim->LoadAnimationData(xml))
            return "animation data '" + file + "' can not be read";
    }
    return FinishImage(*anim, images, out);
}

std::string PackFont(const res::CXmlAssetDesc& desc, const SPackContext& context, SPackageAsset& out)
{
    const auto& font = static_cast<const res::CFontAssetDescV3&>(desc);
    // Both refusals come before anything is written to `out`. They apply to fonts with and without
    // the prefix.
    if (font.GetMarkingAssetId())
        return "'marking_asset_id' can not be stored";
    if (font.GetTexSize())
        return "'tex_width' and 'tex_height' can not be stored";
    const std::string file(desc.GetFirstFile().Text());
    // Without the prefix the source is stored unchanged, and the font's image is not looked up.
    if (!res::HasBinDumpPrefix(file))
        return PackFirstFile(desc, context, out);
    out.record = RecordOf(desc);
    out.blocks[0].emplace();
    // The record keeps the prefixed name, while the geometry is read from the name behind the
    // prefix.
    return PackFontBlock(font, file.substr(std::string_view("_b_").size()), context, *out.blocks[0]);
}

std::string PackClip(const res::CXmlAssetDesc& desc, const SPackContext& context, SPackageAsset& out)
{
    // Creates block 0, which ReadCompiledSource expects to exist. `data` refers to that block, so
    // it first holds the source text and may later hold the compiled form.
    std::vector<uint8_t>& data = out.blocks[0].emplace();
    bool prebuilt = false;
    if (std::string problem = ReadCompiledSource(desc, context, out, prebuilt); !problem.empty())
        return problem;
    std::unique_ptr<std::byte[]> block;
    std::string fault;
    // Plain XML is compiled as well, only to find its faults; the result is then dropped and the
    // text stays in the block.
    if (!anim::ParseClipsXml(reinterpret_cast<const char*>(data.data()), data.size(), block, fault))
        return "clip '" + SourceOf(desc) + "': " + fault;
    if (prebuilt)
    {
        const auto* bytes = reinterpret_cast<const uint8_t*>(block.get());
        // The first 32-bit value of the compiled block is its total size in bytes, so a value of
        // 640 copies 640 bytes. The compiled block has its own memory, so replacing the source
        // text in `data` does not touch what is being copied.
        data.assign(bytes, bytes + misc::CByteView(bytes, anim::SClipBlockLayout::HeaderSize).U32(0));
    }
    return {};
}

std::string PackParticles(const res::CXmlAssetDesc& desc, const SPackContext& context, SPackageAsset& out)
{
    std::vector<uint8_t>& data = out.blocks[0].emplace();
    bool prebuilt = false;
    if (std::string problem = ReadCompiledSource(desc, context, out, prebuilt); !problem.empty())
        return problem;
    graphics::CParticleEmitterDesc emitter;
    // The text is parsed in both cases, so a faulty source is refused even when only its text
    // would be stored.
    if (!graphics::ParseParticleXml(reinterpret_cast<const char*>(data.data()), data.size(), desc.GetId(), emitter))
        return "particle system '" + SourceOf(desc) + "' is not XML with a \"particle\" element";
    if (prebuilt)
    {
        // Write gets a bare pointer, so the block must first have exactly the record's size. The
        // assign also throws away the source text, which is no longer needed once the emitter is
        // parsed.
        data.assign(graphics::CParticleEmitterDesc::RecordSize, 0);
        emitter.Write(data.data());
    }
    return {};
}

std::string PackSound(const res::CXmlAssetDesc& desc, const SPackContext& context, SPackageAsset& out)
{
    const auto& sound = static_cast<const sound::CSoundAssetDesc&>(desc);
    const std::string label = "'" + std::string(desc.GetId().Text()) + "'";
    // Both warnings leave the result alone: the sound is packed all the same.
    if (!sound.HasMaxConcurrentPlays())
        context.warnings->push_back(label + ": no 'max_concurrent_sound_play', the sound never plays");
    if (sound.HasValueOutside8Bits())
        context.warnings->push_back(label + ": a count lies outside 0-255 and was cut to 8 bits");
    const std::string& type = sound.GetTypeName();
    // An empty type passes even when groups are checked.
    if (context.checkSoundGroups && !type.empty() && !sound::IsSoundGroup(type))
        return "type '" + type + "' is no sound group";
    std::string problem = PackFirstFile(desc, context, out);
    // Block 0 is read only after PackFirstFile reported success, as it may not exist otherwise.
    // The sound data is tested after it was stored, so a refused sound leaves a filled `out`
    // behind.
    return problem.empty() ? CheckSoundData(desc.GetFirstFile().Text(), *out.blocks[0]) : problem;
}

std::string PackShader(const res::CXmlAssetDesc& desc, const SPackContext& context, SPackageAsset& out)
{
    const std::string vertex(desc.GetFirstFile().Text());
    const std::string fragment(desc.GetSecondFile().Text());
    // Either source may be absent, but not both.
    if (vertex.empty() && fragment.empty())
        return "no source file";
    out.record = RecordOf(desc);
    // Block 0 always exists, or the reader would not see block 1.
    out.blocks[0].emplace();
    // With no vertex source the block stays at zero length, which is valid; a vertex source that
    // is named but not found is an error.
    if (!vertex.empty() && !context.readSource(vertex, *out.blocks[0]))
        return Missing(vertex);
    // Block 1 is not created for a vertex-only shader, so a missing fragment source differs from
    // an empty fragment file, which gives a block of zero length.
    if (fragment.empty())
        return {};
    out.blocks[1].emplace();
    return context.readSource(fragment, *out.blocks[1]) ? std::string() : Missing(fragment);
}

} // namespace vx::tools
