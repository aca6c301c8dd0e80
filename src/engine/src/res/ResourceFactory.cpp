/*
 * Ties a factory to the resource manager under the asset type names it serves, from construction
 * to destruction. For new assets, HandleNewResource wraps a derived factory's own step in the
 * shared checks and clean-up.
 */
#include "vx/res/ResourceFactory.h"

#include "vx/misc/Assert.h"
#include "vx/misc/Log.h"
#include "vx/res/ResourceManager.h"
#include "vx/res/ResourceNames.h"
#include "vx/res/XmlBinding.h"

namespace vx::res
{

CResourceFactory::CResourceFactory(const IdString& typeName)
{
    Register(typeName);
}

CResourceFactory::CResourceFactory(std::initializer_list<const IdString*> typeNames)
{
    for (const IdString* typeName : typeNames)
        Register(*typeName);
}

CResourceFactory::~CResourceFactory()
{
    VX_ASSERT(g_ResourceManager != 0);
    if (!g_ResourceManager)
        return;
    // The manager stores plain pointers, so the names must go before the factory does.
    for (const IdString& typeName : m_TypeNames)
        g_ResourceManager->UnregisterFactory(typeName);
}

void CResourceFactory::Register(const IdString& typeName)
{
    m_TypeNames.push_back(typeName);
    VX_ASSERT(g_ResourceManager != 0);
    if (g_ResourceManager)
        g_ResourceManager->RegisterFactory(typeName, this);
}

Result CResourceFactory::CollectDependencies(std::vector<IdString>&, const IdString&)
{
    return ResOk;
}

void CResourceFactory::Update() {}

Result CResourceFactory::HandleNewResource(const CAssetRecordView& record, std::unique_ptr<CAssetData> data,
                                           const char* invalidAssetMessage, const NewResourceStep& step)
{
    Result result = ResNotFound;
    if (HasResource(record.GetId()))
    {
        result = ResAlreadyPresent;
    }
    else
    {
        size_t typeIndex = 0;
        while (typeIndex < m_TypeNames.size() && !(m_TypeNames[typeIndex] == record.GetType()))
            ++typeIndex;
        // The step gets the type's place in registration order: with names A and B, a record of
        // type B gives 1. A type not in the list leaves ResNotFound.
        if (typeIndex < m_TypeNames.size())
            result = step(typeIndex, data);
        else
            VX_LOG(ResLog, misc::LogError, "%s%s", invalidAssetMessage, record.GetId().CStr());
    }
    // The step receives the pointer by reference and may move the data out; what it leaves behind
    // on a failure is destroyed here.
    if (result != ResOk && data)
    {
        VX_ASSERT(g_ResourceManager != 0);
        CAssetData::Destroy(std::move(data), true);
    }
    return result;
}

bool CResourceFactory::IsPrebuilt(const IdString& firstFile)
{
    return HasBinDumpPrefix(firstFile.Text());
}

} // namespace vx::res
