/*
 * Brackets a stretch of code with the graphics factory's begin and end of decoding ahead; m_Active
 * tells the destructor whether the constructor made a begin that needs its end.
 */
#include "Misc/DecodeAheadScope.h"

#include "vx/app/Application.h"
#include "vx/graphics/factories/GraphicsFactory.h"
#include "vx/misc/ThreadPool.h"

namespace game
{

CDecodeAheadScope::CDecodeAheadScope()
{
    vx::app::CApplication* const application = vx::app::g_Application;
    vx::mt::CThreadPool* const pool = application ? application->GetThreadPool() : nullptr;
    if (!g_GraphicsFactory || !pool || !pool->IsStarted())
        return;
    g_GraphicsFactory->BeginDecodingAhead(*pool);
    m_Active = true;
}

CDecodeAheadScope::~CDecodeAheadScope()
{
    // The factory is tested again because it may be gone by now.
    if (m_Active && g_GraphicsFactory)
        g_GraphicsFactory->EndDecodingAhead();
}

} // namespace game
