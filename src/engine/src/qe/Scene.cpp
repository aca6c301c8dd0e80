/*
 * Runs one scene: creates its objects from compiled records, loads their assets on opening, then
 * updates and draws them and routes pointer input to them. Each record gives two objects, a
 * template kept for CloneObject and a live one in m_Objects. The live list runs from front to
 * back, so input walks it forwards and drawing backwards. Removals, and additions to a list that
 * is not empty, wait in queues until the next Update, so the list does not shift while it is being
 * walked.
 */
#include "qe/Scene.h"

#include "objects/ObjectLookup.h"
#include "qe/Level.h"
#include "qe/ObjectRegistry.h"
#include "qe/QuestNames.h"
#include "qe/ZOrder.h"
#include "qe/objects/AreaObject.h"
#include "qe/objects/ClipObject.h"
#include "qe/objects/GroupObject.h"
#include "qe/objects/ImageObject.h"
#include "qe/objects/VideoObject.h"
#include "qe/scripts/SceneScript.h"
#include "vx/graphics/effects/RenderPipelineControl.h"
#include "vx/misc/Log.h"

#include <algorithm>

namespace qe
{

namespace
{

// The base class of a record type, and whether an object can stand for that kind.
std::unique_ptr<CSceneObject> CreateBase(layout::RecordType type, CScene& scene)
{
    switch (type)
    {
    case layout::RecordType::Group:
        return std::make_unique<CGroupObject>(scene);
    case layout::RecordType::Area:
        return std::make_unique<CAreaObject>(scene);
    case layout::RecordType::Image:
        return std::make_unique<CImageObject>(scene);
    case layout::RecordType::Clip:
        return std::make_unique<CClipObject>(scene);
    case layout::RecordType::Video:
        return std::make_unique<CVideoObject>(scene);
    }
    return nullptr;
}

// The casts also accept classes derived from the base class of a kind, which is what lets a
// registered class stand in for it.
bool IsOfKind(const CSceneObject& object, layout::RecordType type)
{
    switch (type)
    {
    case layout::RecordType::Group:
        return dynamic_cast<const CGroupObject*>(&object) != nullptr;
    case layout::RecordType::Area:
        return dynamic_cast<const CAreaObject*>(&object) != nullptr;
    case layout::RecordType::Image:
        return dynamic_cast<const CImageObject*>(&object) != nullptr;
    case layout::RecordType::Clip:
        return dynamic_cast<const CClipObject*>(&object) != nullptr;
    case layout::RecordType::Video:
        return dynamic_cast<const CVideoObject*>(&object) != nullptr;
    }
    return false;
}

// Loads the assets of each object, one step after another, until every one is ready.
void LoadEach(const std::vector<std::unique_ptr<CSceneObject>>& objects)
{
    for (const std::unique_ptr<CSceneObject>& object : objects)
        while (!object->LoadAssets())
        {
        }
}

} // namespace

CScene::CScene() = default;

CScene::~CScene()
{
    // An object may reach back into its scene as it goes (a clip action removing its clip): the objects go
    // first, while the templates and the queues still stand.
    std::vector<std::unique_ptr<CSceneObject>> objects = std::move(m_Objects);
    objects.clear();
}

void CScene::Load(const CSceneRecord& record, CLevel* level)
{
    // Without a level nothing is read, and the scene stays empty.
    if (!level)
        return;
    m_Level = level;
    m_Id = record.GetId();
    m_Guid = record.GetGuid();
    m_Flags = record.GetFlags();
    m_Size = {record.GetWidth(), record.GetHeight()};
    m_WorkArea = record.GetWorkArea();
    SetPackages(record.GetPackages());

    const uint32_t count = record.GetObjectCount();
    // Each record adds one live object; the other half of the space is for objects added later,
    // which then need no reallocation.
    m_Objects.reserve(2 * size_t{count});
    m_Templates.reserve(count);
    CObjectRecord cursor = record.GetFirstObject();
    for (uint32_t i = 0; i < count; ++i)
    {
        std::unique_ptr<CSceneObject> object = CreateObject(cursor);
        // A failed CreateObject does not move the cursor, so going on would only meet the same
        // record again.
        if (!object)
            break;
        // The template keeps the state read from the record, while the live clone may change. Only
        // the clone gets a Z from its position: the third record's object has -3.
        std::unique_ptr<CSceneObject> live = object->Clone();
        live->m_Z = -static_cast<float>(i + 1); // the first record's object in front
        m_Templates.push_back(std::move(object));
        m_Objects.push_back(std::move(live));
    }
}

// Creates an object for the record at the cursor and moves the cursor to the next one. A
// registered class is used if it fits the kind of the record; in the other cases the error is
// logged and the base class takes its place, so a bad class name does not cost the scene an
// object.
std::unique_ptr<CSceneObject> CScene::CreateObject(CObjectRecord& cursor)
{
    const layout::RecordType type = cursor.GetType();
    std::unique_ptr<CSceneObject> object;
    const vx::IdString className = cursor.GetClassName();
    if (!className.IsEmpty())
    {
        object = CreateCustomObject(className.Text());
        if (!object)
            VX_LOG(QeLog, vx::misc::LogError, "object type is not registered: '%s', using base type", className.CStr());
        else if (!IsOfKind(*object, type))
        {
            VX_LOG(QeLog, vx::misc::LogError,
                   "object type '%s' of object '%s' is not of its record's kind, using base type", className.CStr(),
                   cursor.GetId().CStr());
            object.reset();
        }
    }
    if (!object)
        object = CreateBase(type, *this);
    if (!object)
        return nullptr; // not a kind: the walk refuses such dumps
    object->LoadFromDump(cursor);
    cursor = cursor.Next();
    return object;
}

std::unique_ptr<CSceneObject> CScene::CreateCustomObject(std::string_view className)
{
    const CObjectRegistry& registry = CObjectRegistry::Instance();
    // A name that was entered without a creator counts as not registered.
    const auto found = registry.LowerBound(className);
    if (found == registry.End() || found->first != className || !found->second)
        return nullptr;
    return found->second(*this);
}

// Reaches the videos in the live list and those directly inside its groups. Groups within groups
// are not searched, and neither are templates or waiting additions.
template <typename Action> void CScene::ForEachLiveVideo(Action action)
{
    for (const std::unique_ptr<CSceneObject>& object : m_Objects)
    {
        if (auto* video = dynamic_cast<CVideoObject*>(object.get()))
            action(*video);
        else if (auto* group = dynamic_cast<CGroupObject*>(object.get()))
            for (const std::unique_ptr<CSceneObject>& child : group->GetChildren())
                if (auto* childVideo = dynamic_cast<CVideoObject*>(child.get()))
                    action(*childVideo);
    }
}

// Blocks until each object reports that it is ready, so an object whose LoadAssets never returns
// true would hang the caller.
void CScene::LoadAllAssets()
{
    LoadEach(m_Objects);
    LoadEach(m_Templates);
    m_AssetsLoaded = true;
}

void CScene::UnloadAllAssets()
{
    for (const std::unique_ptr<CSceneObject>& object : m_Objects)
        object->UnloadAssets();
    for (const std::unique_ptr<CSceneObject>& object : m_Templates)
        object->UnloadAssets();
    m_AssetsLoaded = false;
}

void CScene::Open()
{
    if (m_Open)
        return;
    // Counted only when a closed scene opens, and before the script hears of it, so the handler
    // sees a count that includes this opening. The count stops at MaxOpenCount.
    m_OpenCount = std::min(m_OpenCount + 1, MaxOpenCount);
    // The packages have to be there before assets are loaded, and the assets before a video can
    // start.
    WaitForPackages();
    if (!m_AssetsLoaded)
        LoadAllAssets();
    ForEachLiveVideo([](CVideoObject& video) {
        if (video.HasAutoPlay())
            video.Play();
    });
    // Set before the event is raised, so a handler that calls Open again returns at once.
    m_Open = true;
    if (m_Script)
        m_Script->RaiseSceneEvent(true);
}

void CScene::Close(bool stopVideos)
{
    if (!m_Open)
        return;
    // Cleared first, so a nested Close does nothing.
    m_Open = false;
    if (stopVideos)
        ForEachLiveVideo([](CVideoObject& video) { video.Stop(); });
    // Videos are stopped before their assets go. The script hears of the closing last, when assets
    // and packages are already released.
    if (m_AssetsLoaded)
        UnloadAllAssets();
    if (!GetWantedPackages().empty())
        ReleasePackages();
    if (m_Script)
        m_Script->RaiseSceneEvent(false);
}

// Searches the live list only, so an object waiting in m_Additions is not found until the next
// Update. Of several objects with one id, the frontmost is returned.
CSceneObject* CScene::FindObject(const vx::IdString& id) const
{
    for (const std::unique_ptr<CSceneObject>& object : m_Objects)
        if (object->GetId() == id)
            return object.get();
    return nullptr;
}

CClipObject* CScene::GetClipObject(const vx::IdString& id) const
{
    return TypedOrPlaceholder(FindObject(id), ObjectType::Clip, "Clip", id, *this, &CLevel::GetPlaceholderClip);
}

CImageObject* CScene::GetImageObject(const vx::IdString& id) const
{
    return TypedOrPlaceholder(FindObject(id), ObjectType::Image, "Image", id, *this, &CLevel::GetPlaceholderImage);
}

CAreaObject* CScene::GetAreaObject(const vx::IdString& id) const
{
    return TypedOrPlaceholder(FindObject(id), ObjectType::Area, "Area", id, *this, &CLevel::GetPlaceholderArea);
}

CGroupObject* CScene::GetGroupObject(const vx::IdString& id) const
{
    return TypedOrPlaceholder(FindObject(id), ObjectType::Group, "Group", id, *this, &CLevel::GetPlaceholderGroup);
}

// Copies the template and not the live object, so changes made since loading are not carried over.
// The caller owns the copy, which joins the scene only through AddObject.
std::unique_ptr<CSceneObject> CScene::CloneObject(const vx::IdString& id) const
{
    for (const std::unique_ptr<CSceneObject>& object : m_Templates)
        if (object->GetId() == id)
            return object->Clone();
    return nullptr;
}

void CScene::AddObject(std::unique_ptr<CSceneObject> object)
{
    if (!object)
        return;
    // An empty scene takes the object at once. Otherwise it is queued to go before the object that
    // is first now: adding X and then Y to A, B gives X, Y, A, B, since both are placed right
    // before A.
    if (m_Objects.empty())
        m_Objects.push_back(std::move(object));
    else
        m_Additions.push_back({std::move(object), m_Objects.front().get(), false});
}

bool CScene::IsQueuedForRemoval(const CSceneObject* object) const
{
    return std::any_of(m_Removals.begin(), m_Removals.end(),
                       [object](const SRemoval& removal) { return removal.object == object; });
}

bool CScene::IsTemplate(const CSceneObject* object) const
{
    return std::any_of(m_Templates.begin(), m_Templates.end(),
                       [object](const std::unique_ptr<CSceneObject>& t) { return t.get() == object; });
}

// Hands the object back only if it was still waiting to be added. In the other cases the result is
// null, and an accepted object is destroyed by a later ApplyRemovals, so the caller must not keep
// using the pointer after that.
std::unique_ptr<CSceneObject> CScene::RemoveObject(CSceneObject* object)
{
    if (!object || IsQueuedForRemoval(object))
        return nullptr;
    // Templates, objects with an owner and the level's placeholders are deleted by whoever holds
    // them, so queueing one here would delete it twice.
    const bool owned = IsTemplate(object) || object->GetOwner() != nullptr ||
                       (m_Level && m_Level->IsPlaceholder(object));
    VX_ASSERT(!owned);
    if (owned)
        return nullptr;
    const auto waiting = std::find_if(m_Additions.begin(), m_Additions.end(),
                                      [object](const SAddition& addition) { return addition.object.get() == object; });
    if (waiting != m_Additions.end())
    {
        // The addition is simply cancelled. The pointer has to be moved out before the erase,
        // which would otherwise destroy the object.
        std::unique_ptr<CSceneObject> handedBack = std::move(waiting->object);
        m_Additions.erase(waiting);
        return handedBack;
    }
    const bool live = std::any_of(m_Objects.begin(), m_Objects.end(),
                                  [object](const std::unique_ptr<CSceneObject>& o) { return o.get() == object; });
    // A live object stays owned by m_Objects until it is erased there. One that is not in the list
    // becomes the property of the queue entry, so it has exactly one owner in both cases.
    m_Removals.push_back({object, live ? nullptr : std::unique_ptr<CSceneObject>(object)});
    return nullptr;
}

void CScene::ApplyAdditions()
{
    for (SAddition& addition : m_Additions)
    {
        // The reference is searched for anew each time, because an insertion invalidates
        // iterators. If it has left the list, the object goes to the end, behind all others.
        const auto reference =
            std::find_if(m_Objects.begin(), m_Objects.end(), [&addition](const std::unique_ptr<CSceneObject>& o) {
                return o.get() == addition.reference;
            });
        const auto at = reference == m_Objects.end() || !addition.after ? reference : reference + 1;
        m_Objects.insert(at, std::move(addition.object));
    }
    m_Additions.clear();
}

void CScene::ApplyRemovals()
{
    for (SRemoval& removal : m_Removals)
    {
        if (removal.taken)
            continue; // not live: deleted with the queue
        const auto live =
            std::find_if(m_Objects.begin(), m_Objects.end(),
                         [&removal](const std::unique_ptr<CSceneObject>& o) { return o.get() == removal.object; });
        // The entry's pointer is only compared, so an object that has already left the list is
        // passed over.
        if (live != m_Objects.end())
            m_Objects.erase(live);
    }
    m_Removals.clear();
}

void CScene::Update()
{
    // Additions go first so that their reference object is still in the list. With A, B, adding X
    // and removing A in one frame gives X, A, B and then X, B; the other order would put X behind
    // B.
    ApplyAdditions();
    ApplyRemovals();
    // Objects may queue additions and removals while they update; the list itself stays as it is.
    for (size_t i = 0; i < m_Objects.size(); ++i)
        m_Objects[i]->Update();
    // Sorting after the updates lets Z values changed in them count for the next drawing and
    // pointer input.
    if (m_SortByZ)
        qe::SortByZ(m_Objects);
}

void CScene::PushMask(vx::graphics::CRenderPipelineControl* mask)
{
    m_MaskStack.push_back(mask);
}

void CScene::PopMask()
{
    // The bottom entry is the null that Draw puts there, meaning no mask. It has to stay, since
    // Draw reads the top of the stack after each object.
    if (m_MaskStack.size() > 1)
    {
        m_MaskStack.pop_back();
        return;
    }
    // Logged once per scene, as the same unmatched end would come back with every frame.
    if (!m_MaskUnderflowLogged)
        VX_LOG(QeLog, vx::misc::LogWarning, "Scene '%s' ends a mask run that is not open", m_Id.CStr());
    m_MaskUnderflowLogged = true;
}

// Draws from the last object to the first, so the front one ends up on top. The mask stack lives
// only for the length of this call: it starts with a single null entry and is emptied at the end.
void CScene::Draw(vx::graphics::CRenderer& renderer)
{
    m_MaskStack.assign(1, nullptr);
    m_CurrentMask = nullptr;
    for (auto object = m_Objects.rbegin(); object != m_Objects.rend(); ++object)
    {
        if (!(*object)->HasAnyFlag(CSceneObject::NotDrawn))
            (*object)->Render(renderer);
        // The top is compared after each object, so a push or pop made during its Render takes
        // effect from the next object on. Only the innermost mask is active: pushing A, pushing B
        // and popping once gives begin A, end A, begin B, end B, begin A.
        vx::graphics::CRenderPipelineControl* const top = m_MaskStack.back();
        if (top == m_CurrentMask)
            continue;
        if (m_CurrentMask)
            m_CurrentMask->End(renderer);
        m_CurrentMask = top;
        if (m_CurrentMask)
            m_CurrentMask->Begin(renderer);
    }
    if (m_CurrentMask)
        m_CurrentMask->End(renderer); // a run left open ends with the scene
    // The last mask has ended by now, so the markers are drawn unmasked and over the objects.
    if (m_Script)
        m_Script->DrawMarkers(renderer);
    m_MaskStack.clear();
    m_CurrentMask = nullptr;
}

// Offers the point to the objects under it from front to back until one accepts, so an object that
// declines lets the point through to those behind it. Without a script the scene takes no pointer
// input, not even for objects that handle it themselves.
template <typename Offer> bool CScene::OfferPointer(const vx::core::CVector2& point, Offer offer)
{
    if (!m_Script)
        return false;
    for (size_t i = 0; i < m_Objects.size(); ++i)
    {
        CSceneObject& object = *m_Objects[i];
        if (object.HitTest(point) && offer(object))
            return true;
    }
    return false;
}

bool CScene::OnClick(const vx::core::CVector2& point, std::string_view activeItem)
{
    // The object's own handler goes first, and the script is asked only if that declines.
    // NotClickable skips just the object's handler, so the script can still react to such an
    // object.
    return OfferPointer(point, [&](CSceneObject& object) {
        return (!object.HasAnyFlag(CSceneObject::NotClickable) && object.OnClick(point)) ||
               m_Script->OnClick(object, activeItem);
    });
}

bool CScene::OnSecondaryPointer(const vx::core::CVector2& point, std::string_view activeItem)
{
    return OfferPointer(point, [&](CSceneObject& object) {
        return (!object.HasAnyFlag(CSceneObject::NotClickable) && object.OnSecondaryPointer(point)) ||
               m_Script->OnSecondaryPointer(object, activeItem);
    });
}

// Asks the live objects first and then the templates; an empty filter means all of them. The first
// failure ends the search, and ids collected up to then stay in the output.
vx::res::Result CScene::CollectDependencies(std::vector<vx::IdString>& out, const vx::IdString& filter)
{
    if (!m_AssetsLoaded)
        LoadAllAssets();
    vx::res::Result result = vx::res::ResOk;
    const auto collect = [&](const std::vector<std::unique_ptr<CSceneObject>>& objects) {
        for (const std::unique_ptr<CSceneObject>& object : objects)
            if ((filter.IsEmpty() || object->GetId() == filter) && object->CollectDependencies(out, vx::IdString()) != 0)
                return false;
        return true;
    };
    if (!collect(m_Objects) || !collect(m_Templates))
        result = vx::res::ResFailed;
    // Reached after a failure as well, which is why the result is kept in a variable and not
    // returned on the spot.
    UnloadAllAssets();
    return result;
}

} // namespace qe
