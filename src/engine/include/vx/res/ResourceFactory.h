#pragma once

#include "vx/misc/String.h"
#include "vx/res/AssetData.h"
#include "vx/res/AssetDependencies.h"
#include "vx/res/AssetRecordView.h"
#include "vx/res/ResultCodes.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace vx::res
{

class CXmlAssetDesc;

// Turns the assets of its types into live objects kept by asset id. Registered with the resource manager
// under every type name from construction to destruction; a later factory for a name replaces an earlier
// one, and destroying either removes the name.
class CResourceFactory : public IAssetDependencies
{
public:
    explicit CResourceFactory(const IdString& typeName);
    explicit CResourceFactory(std::initializer_list<const IdString*> typeNames);
    ~CResourceFactory() override;
    CResourceFactory(const CResourceFactory&) = delete;
    CResourceFactory& operator=(const CResourceFactory&) = delete;

    Result CollectDependencies(std::vector<IdString>& out, const IdString& assetId) override;

    // One asset of a package being loaded; the factory owns the data from now on.
    virtual Result OnNewResource(const CAssetRecordView& record, std::unique_ptr<CAssetData> data) = 0;
    virtual bool HasResource(const IdString& assetId) const = 0;
    // An empty, owned descriptor of the factory's kind, or null.
    virtual std::unique_ptr<CXmlAssetDesc> CreateAssetDesc(const IdString& assetId, const IdString& profile,
                                                           const IdString& typeName) = 0;
    virtual Result ReleaseResource(const IdString& assetId) = 0;
    // Always 0.
    virtual Result ReleaseAll() = 0;
    // Once per frame and registered name.
    virtual void Update();

protected:
    // The type-specific step: the index of the matching type name, and the data, which the step moves
    // from when it keeps it.
    using NewResourceStep = std::function<Result(size_t typeIndex, std::unique_ptr<CAssetData>& data)>;

    // The steps every factory shares around its own: an id already loaded gives ResAlreadyPresent; a type
    // none of its names matches logs invalidAssetMessage and the id (level 3) and gives ResNotFound; on any
    // non-zero result the data still held is destroyed with its blocks.
    Result HandleNewResource(const CAssetRecordView& record, std::unique_ptr<CAssetData> data,
                             const char* invalidAssetMessage, const NewResourceStep& step);

    // True when the first file name marks prebuilt data.
    static bool IsPrebuilt(const IdString& firstFile);

private:
    void Register(const IdString& typeName);

    std::vector<IdString> m_TypeNames;
};

} // namespace vx::res
