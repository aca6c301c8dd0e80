#pragma once

#include "vx/misc/ByteView.h"
#include "vx/res/AssetData.h"
#include "vx/res/AssetDescHead.h"
#include "vx/res/AssetRecordView.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vx::test
{

// A descriptor record as a package hands it to a factory: the bytes and the head read from them.
struct CFactoryRecord
{
    std::vector<uint8_t> bytes;
    res::SAssetDescHead head;

    CFactoryRecord(const IdString& type, const char* id, const char* firstFile = "", size_t size = 496)
        : bytes(size)
    {
        head.type = type;
        head.id = id;
        head.firstFile = firstFile;
        head.Write(bytes.data());
    }

    res::CAssetRecordView View() const { return {misc::CByteView(bytes.data(), bytes.size()), head}; }
};

// Asset data whose blocks are views into caller-owned bytes (kind 3: never freed by anyone).
inline std::unique_ptr<res::CAssetData> ViewData(const std::vector<const std::string*>& blocks)
{
    auto data = std::make_unique<res::CAssetData>();
    for (const std::string* block : blocks)
        data->blocks[data->blockCount++] = {reinterpret_cast<const uint8_t*>(block->data()),
                                            static_cast<uint32_t>(block->size()), fs::FileDataView};
    return data;
}

// Asset data of one heap block (kind 1) holding a copy of the bytes, freed by whoever ends up owning it.
inline std::unique_ptr<res::CAssetData> ArrayData(const std::string& bytes)
{
    auto data = std::make_unique<res::CAssetData>();
    uint8_t* copy = new uint8_t[bytes.size()];
    std::copy(bytes.begin(), bytes.end(), copy);
    data->blocks[0] = {copy, static_cast<uint32_t>(bytes.size()), fs::FileDataArray};
    data->blockCount = 1;
    return data;
}

inline std::string XmlText(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + body;
}

} // namespace vx::test
