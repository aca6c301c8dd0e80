#include "qe/objects/ClipObject.h"

namespace qe
{

CClipObject::CClipObject(CScene& scene) : CSceneObject(scene) {}

void CClipObject::LoadFromDump(const CObjectRecord& record)
{
    CSceneObject::LoadFromDump(record);
    const SVisualData data = record.GetClipData();
    m_ClipId = data.assetId;
    m_Position = data.offset;
    m_Size = data.size;
    m_Angle = data.angle;
}

vx::res::Result CClipObject::CollectDependencies(std::vector<vx::IdString>& out, const vx::IdString& /*filter*/)
{
    if (!m_ClipId.IsEmpty())
        out.push_back(m_ClipId);
    return vx::res::ResOk;
}

std::unique_ptr<CSceneObject> CClipObject::Clone() const
{
    return std::make_unique<CClipObject>(*this);
}

} // namespace qe
