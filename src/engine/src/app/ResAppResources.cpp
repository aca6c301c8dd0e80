#include "vx/app/ResAppResources.h"

#include "vx/anim/ClipsFactory.h"
#include "vx/app/Application.h"
#include "vx/core/TimeSystem.h"
#include "vx/fs/ApplicationInfo.h"
#include "vx/graphics/factories/AlphamasksFactory.h"
#include "vx/graphics/factories/FontsFactory.h"
#include "vx/graphics/factories/GraphicsFactory.h"
#include "vx/graphics/factories/ParticlesFactory.h"
#include "vx/graphics/factories/ShadersFactory.h"
#include "vx/graphics/factories/VideosFactory.h"
#include "vx/gui/GuiFactory.h"
#include "vx/misc/Assert.h"
#include "vx/res/PackagePrefetchCtx.h"
#include "vx/res/ResourceManager.h"
#include "vx/res/ResourceNames.h"
#include "vx/res/factories/FilesFactory.h"
#include "vx/res/factories/StringsFactory.h"
#include "vx/sound/BaseAudioManager.h"
#include "vx/sound/SoundsFactory.h"

namespace vx::app
{

namespace
{

// A factory behind its global pointer: made when the pointer is null, deleted and cleared at shutdown.
template <typename Factory> struct SFactorySlot
{
    static void Create(Factory*& global)
    {
        if (!global)
            global = new Factory();
    }
    static void Delete(Factory*& global)
    {
        delete global;
        global = nullptr;
    }
};

// From this "debug" level of "game.xml" up, the strings factory logs every lookup.
constexpr int32_t kStringLookupDebugLevel = 3;

// The manager, after the assertion every user makes.
res::CResourceManager* Manager()
{
    VX_ASSERT(g_ResourceManager != 0);
    return g_ResourceManager;
}

} // namespace

CAppResources::CAppResources() = default;

CAppResources::~CAppResources()
{
    DeleteResourceManager();
}

void CAppResources::CreateResourceManager()
{
    if (g_ResourceManager)
        return;
    m_Manager = std::make_unique<res::CResourceManager>();
    m_Manager->SetReleaseHook(
        []
        {
            if (g_AudioManager)
                g_AudioManager->StopAndClearAll();
        });
    g_ResourceManager = m_Manager.get();
}

void CAppResources::InitResourceManager(const IdString& profile)
{
    if (res::CResourceManager* manager = Manager())
        manager->Init(profile);
}

void CAppResources::CreateFactories()
{
    // Each only while its pointer is null. Fonts and the GUI use strings and graphics from their
    // constructors, so those two come first.
    if (!g_StringsFactory)
        g_StringsFactory = new res::CStringsFactory(
            std::nullopt, fs::CApplicationInfo::Instance().GetDebug() >= kStringLookupDebugLevel);
    if (!g_GraphicsFactory)
        g_GraphicsFactory = new graphics::CGraphicsFactory(core::CTimeSystem::Instance());
    SFactorySlot<graphics::CAlphamasksFactory>::Create(g_AlphamasksFactory);
    SFactorySlot<sound::CSoundsFactory>::Create(g_SoundsFactory);
    if (!g_VideosFactory)
        g_VideosFactory =
            new graphics::CVideosFactory(g_Application ? g_Application->GetThreadPool() : nullptr);
    SFactorySlot<graphics::CFontsFactory>::Create(g_FontsFactory);
    SFactorySlot<graphics::CParticlesFactory>::Create(g_ParticlesFactory);
    SFactorySlot<anim::CClipsFactory>::Create(g_ClipsFactory);
    SFactorySlot<res::CFilesFactory>::Create(g_FilesFactory);
    // The files factory stays to the end of the process, past the manager it was made under: a manager
    // made again, by an application started again in this process, is handed it here.
    if (g_ResourceManager && !g_ResourceManager->FindFactory(res::AssetTypeFile))
        g_ResourceManager->RegisterFactory(res::AssetTypeFile, g_FilesFactory);
    SFactorySlot<graphics::CShadersFactory>::Create(g_ShadersFactory);
    SFactorySlot<gui::CGuiFactory>::Create(g_GuiFactory);
}

fs::IPackageRegistrar* CAppResources::GetPackageRegistrar()
{
    return g_ResourceManager;
}

void CAppResources::PrefetchMainPackage()
{
    res::CResourceManager* manager = Manager();
    if (!manager)
        return;
    m_MainPackage = std::make_shared<res::CPackagePrefetchCtx>();
    if (manager->PrefetchPackage(res::MainPackageName, m_MainPackage) == res::ResOk)
        m_MainPackage->FinishAll();
}

std::u16string CAppResources::ExpandText(const std::u16string& text)
{
    return g_StringsFactory ? g_StringsFactory->ExpandReferences(std::u16string_view(text)) : text;
}

void CAppResources::Update()
{
    if (res::CResourceManager* manager = Manager())
        manager->Update();
}

void CAppResources::ReleaseMainPackage()
{
    m_MainPackage.reset();
}

void CAppResources::UnloadAll()
{
    if (res::CResourceManager* manager = Manager())
        manager->UnloadAll();
}

void CAppResources::DeleteFactories()
{
    // The reverse of their making; the files factory stays to the end of the process.
    SFactorySlot<gui::CGuiFactory>::Delete(g_GuiFactory);
    SFactorySlot<graphics::CShadersFactory>::Delete(g_ShadersFactory);
    SFactorySlot<anim::CClipsFactory>::Delete(g_ClipsFactory);
    SFactorySlot<graphics::CParticlesFactory>::Delete(g_ParticlesFactory);
    SFactorySlot<graphics::CFontsFactory>::Delete(g_FontsFactory);
    SFactorySlot<graphics::CVideosFactory>::Delete(g_VideosFactory);
    SFactorySlot<sound::CSoundsFactory>::Delete(g_SoundsFactory);
    SFactorySlot<graphics::CAlphamasksFactory>::Delete(g_AlphamasksFactory);
    SFactorySlot<graphics::CGraphicsFactory>::Delete(g_GraphicsFactory);
    SFactorySlot<res::CStringsFactory>::Delete(g_StringsFactory);
}

void CAppResources::DeleteResourceManager()
{
    m_MainPackage.reset();
    if (!m_Manager)
        return;
    // The manager stays reachable while its destructor unloads what is left.
    const bool installed = g_ResourceManager == m_Manager.get();
    m_Manager.reset();
    if (installed)
        g_ResourceManager = nullptr;
}

} // namespace vx::app
