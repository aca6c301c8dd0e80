/*
 * Builds a farm level from fixture files and small inline documents, and drives it for the product
 * tests. The content goes into the harness, which enters level 1 and runs until play has started.
 * From then on tests lay products, step frames and read the transcript, which the constructor has
 * emptied.
 */
#include "ProductsFarm.h"

#include "Game/objects/Product.h"
#include "Game/service/Depot.h"

#include "support/TextFiles.h"

#include "qe/Scene.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace game::test
{

namespace
{

std::filesystem::path Fixtures()
{
    // parent_path drops the last component of the data path, so the fixtures are looked up in a
    // tests directory beside the data directory.
    return std::filesystem::path(VX_DATA_SOURCE).parent_path() / "tests" / "fixtures" / "farm" / "products";
}

} // namespace

SFarmContent ProductsFarm()
{
    SFarmContent content;
    content.m_Files = {
        {"levels", R"(<Levels><Levels><level Name="1" StartMoney="500"><Goals><goal Type="1" Val="100"/>)"
                   R"(<goal Type="3" Val="100"/><goal Type="30" Val="5"/></Goals></level></Levels></Levels>)"},
        {"goals", R"(<Goals><goal type="1" image="g1" name="eggs" tip="eggs"/><goal type="3" image="g3" name="seeds")"
                  R"( tip="seeds"/><goal type="30" image="g30" name="upgrades" tip="upgrades"/></Goals>)"},
        {"products", vx::test::ReadXmlBody(Fixtures() / "products.xml")},
        {"pets", "<pets/>"},
        {"houses", "<houses/>"},
    };
    content.m_Config = vx::test::ReadXmlBody(Fixtures() / "config.xml");
    const std::string scene = vx::test::ReadTextFile(Fixtures() / "scene.xml");
    // Takes the first opening tag and the last closing tag, so any nested objects elements stay
    // inside the cut.
    const size_t open = scene.find("<objects>");
    const size_t close = scene.rfind("</objects>");
    if (open != std::string::npos && close != std::string::npos && open < close)
        content.m_SceneObjects = scene.substr(open + 9, close - open - 9);
    return content;
}

CProductsPlay::CProductsPlay(const SFarmContent& content, uint32_t seed) : m_Harness(content, seed)
{
    m_View = &m_Harness.Enter(1);
    // A non-fatal check, because the fatal ASSERT macros cannot be used in a constructor.
    EXPECT_TRUE(m_Harness.RunUntil([&] { return m_View->IsStarted(); }, 16, 1000));
    // Throws away the lines written while the level started, so the first Lines() call holds just
    // what happened in play.
    m_Harness.TakeTranscript();
}

CDepot& CProductsPlay::Depot() const
{
    // The scene must hold a depot, since the result of the search is dereferenced.
    return *CDepot::Find(Scene());
}

CProduct& CProductsPlay::Lay(const char* name, const vx::core::CVector2& at, bool resting)
{
    CProduct* const product = CProduct::Create(Scene(), vx::IdString(name), at);
    EXPECT_NE(product, nullptr) << name;
    if (resting)
        product->AddToLevel();
    // The frame comes after AddToLevel, so the product is in the scene, and already at rest if
    // asked, when the caller gets it.
    m_Harness.Step(16);
    return *product;
}

bool CProductsPlay::InScene(const qe::CSceneObject* object) const
{
    // Matches by address alone, so a pointer to a product that has left the scene can still be
    // passed.
    return std::any_of(Scene().GetObjects().begin(), Scene().GetObjects().end(),
                       [object](const auto& live) { return live.get() == object; });
}

int Count(const std::vector<std::string>& lines, const std::string& text)
{
    // Counts lines, not occurrences: a line that holds the text twice adds one.
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const std::string& line) { return line.find(text) != std::string::npos; }));
}

} // namespace game::test
