#pragma once

#include "QeFixture.h"

#include "support/RecordingSceneScript.h"
#include "support/ResTestSupport.h"
#include "support/ScopedEffectsRegistry.h"
#include "support/TestRendering.h"

#include "qe/Level.h"
#include "qe/Scene.h"
#include "qe/objects/SceneObject.h"
#include "vx/graphics/Surface.h"
#include "vx/graphics/Texture.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace qe::test
{

// One scene of a level compiled from XML, drawn by a renderer on the recording device with the project's
// render effects; textures made in code with pixels of their own.
class CSceneFixture : public CQeFixture
{
protected:
    ~CSceneFixture() override
    {
        m_Level.reset();
        m_Data.reset();
    }

    CScene& MakeScene(const std::string& objects, const std::string& attributes = DefaultSceneAttributes)
    {
        m_Level.reset();
        m_Data = LoadScene(objects, attributes);
        EXPECT_TRUE(m_Data);
        m_Level = m_Data ? m_Data->CreateLevel(nullptr) : nullptr;
        return *m_Level->GetScenes().front();
    }

    // The scene's live object of the id, as a T.
    template <typename T = CSceneObject> T& Object(const CScene& scene, const char* id)
    {
        T* object = dynamic_cast<T*>(scene.FindObject(vx::IdString(id)));
        EXPECT_NE(object, nullptr) << id;
        return *object;
    }

    // A still texture whose pixels the function gives as BGRA words.
    vx::graphics::CTexture* Texture(uint16_t width, uint16_t height, const std::function<uint32_t(int, int)>& bgra,
                                    const char* id = "")
    {
        vx::graphics::CTexture* texture = m_Rendering.Still(width, height, id);
        vx::graphics::CSurface& surface = *texture->m_Surface;
        surface.SetFlags(vx::graphics::CSurface::FlagOwnPixels);
        surface.AllocatePixels();
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const uint32_t pixel = bgra(x, y);
                std::memcpy(surface.GetPixels() + (y * width + x) * 4, &pixel, 4);
            }
        return texture;
    }
    static uint32_t Opaque(int, int) { return 0xFF808080; }

    vx::test::CInstalledManager m_Manager; // factories register with it
    vx::test::CTestRendering m_Rendering{vx::platform::gfx::Backend::Recording, 256, 144};
    vx::test::CScopedEffectsRegistry m_Effects{vx::misc::Utf8ToWide(VX_RENDER_EFFECTS)};
    vx::test::CRecordingSceneScript m_Script;
    std::unique_ptr<CLevelData> m_Data;
    std::unique_ptr<CLevel> m_Level;
};

// A square area of side 2 r centred at (x, y).
inline std::string SquareArea(const char* id, int x, int y, int r, const std::string& attributes = "")
{
    const auto point = [](int px, int py) {
        return "<point offset=\"" + std::to_string(px) + " " + std::to_string(py) + "\"/>";
    };
    return "<area id=\"" + std::string(id) + "\" " + attributes + ">" + point(x - r, y - r) + point(x + r, y - r) +
           point(x + r, y + r) + point(x - r, y + r) + "</area>";
}

} // namespace qe::test
