#pragma once

#include "Common/UI/LevelStarter.h"
#include "Common/UI/Window.h"
#include "Game/GameTypes.h"
#include "Game/ShopLookups.h"
#include "Game/levels/LevelState.h"
#include "Game/levels/LevelTable.h"
#include "GameWidgetKinds.h"
#include "Shop/Shop.h"
#include "Shop/ShopHooks.h"
#include "Shop/ShopWindowHooks.h"
#include "ShopWindowHooksSetup.h"
#include "profiles/Profile.h"
#include "profiles/ProfileManager.h"

#include "../Common/UI/UiFixture.h"
#include "../profiles/ScopedPlayer.h"
#include "CatalogueFiles.h"

#include "support/LogCapture.h"
#include "support/RecordingAudioManager.h"
#include "support/ResourceManagerScope.h"
#include "support/ScopedApplicationInfo.h"
#include "support/ScopedGlobal.h"
#include "support/TextFiles.h"
#include "support/gui/FakeGuiHost.h"
#include "support/gui/GuiAssets.h"

#include "vx/core/Settings.h"
#include "vx/gui/ButtonWidget.h"
#include "vx/gui/EngineWidgets.h"
#include "vx/gui/GuiFactory.h"
#include "vx/res/factories/StringsFactory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game::test
{

// Every string id reads "#<id>", so a test sees which string a widget shows.
class CNumberedStrings final : public vx::res::IExtStringsSource
{
public:
    const char16_t* GetString(int32_t id) override
    {
        m_Text = u"#";
        for (const char c : std::to_string(id))
            m_Text += static_cast<char16_t>(c);
        return m_Text.c_str();
    }

private:
    std::u16string m_Text;
};

// The map window as the shop and start-level windows see it: it records the levels it is asked to start
// and the "sync" events it hears.
class CLevelStarterWindow final : public CWindow, public ILevelStarter
{
public:
    void StartLevelLater(int levelNumber, uint32_t delayMs) override
    {
        m_Started.emplace_back(levelNumber, delayMs);
    }
    void OnEvent(std::string_view name, vx::gui::CWidget* sender) override
    {
        if (name == "sync")
            ++m_Syncs;
        CWindow::OnEvent(name, sender);
    }

    std::vector<std::pair<int, uint32_t>> m_Started;
    int m_Syncs = 0;
};

// The shop and start-level windows as the game shows them: the main package's layouts, our catalogue
// ("shop", "houses") and our level table, the game's widget kinds, numbered strings, the player "Player"
// current with the shop's and the shop window's hooks as the application installs them, a screen of the
// design's size and a parent window standing in for the map, on the test's clock.
class CShopScreenFixture : public CUiFixture
{
protected:
    CShopScreenFixture()
    {
        vx::gui::RegisterEngineWidgets();
        RegisterGameWidgets();
        const std::filesystem::path data(VX_DATA_SOURCE "/main_package");
        EXPECT_EQ(vx::test::OfferGuiAsset(m_Gui, "gui", vx::test::ReadXmlBody(data / "gui" / "gui.xml"),
                                          vx::test::ReadXmlBody(data / "gui" / "templates.xml")),
                  vx::res::ResOk);
        m_Strings.SetExtStringsSource(std::make_shared<CNumberedStrings>());
        m_Host.m_ScreenSize = {2732.0f, 1536.0f};
        SetUpShopWindowHooks();
        m_Map = new CLevelStarterWindow();
        m_Map->SetSize(2732.0f, 1536.0f);
        m_Host.m_TopWindow = m_Map;
        m_Log.Clear();
    }
    ~CShopScreenFixture() override
    {
        m_Map = nullptr;
        ClearShopWindowHooks();
        ShopHooks() = m_SavedShopHooks;
        CGameTypes::Instance().SetLevels(nullptr);
    }

    static CProfile& Profile() { return *CProfileManager::Instance().GetCurrentProfile(); }
    static CShop& Shop() { return Profile().GetShop(); }
    // Levels 1 to n complete, the rest not.
    static void CompleteLevels(int n)
    {
        for (int level = 1; level <= LEVELS_COUNT; ++level)
        {
            CLevelState record = Profile().GetLevelInfo(level);
            record.m_Complete = level <= n;
            Profile().SetLevelInfo(level, record);
        }
    }
    static CShopItemHouse& House(int32_t type)
    {
        CShopItemHouse* const item = Shop().GetHouseItem(type);
        EXPECT_NE(item, nullptr) << "house type " << type;
        return item ? *item : *Shop().GetHouses().front();
    }
    // The button's press, as the player's click gives it.
    static void Press(const vx::gui::CBaseWidget& root, std::string_view id)
    {
        auto* const button =
            dynamic_cast<vx::gui::CButtonWidget*>(root.FindChild(vx::IdString(id), true).Get());
        ASSERT_NE(button, nullptr) << id;
        button->Press();
    }
    static vx::gui::CWidget& Part(const vx::gui::CBaseWidget& root, std::string_view id)
    {
        const vx::misc::CPtr<vx::gui::CWidget> part = root.FindChild(vx::IdString(id), true);
        EXPECT_NE(part, nullptr) << id;
        return part ? *part : *root.m_Children.front();
    }
    static bool IsShown(const vx::gui::CBaseWidget& widget)
    {
        return (widget.m_Flags & vx::gui::CBaseWidget::FlagHidden) == 0;
    }
    static bool IsDisabledButton(const vx::gui::CBaseWidget& root, std::string_view id)
    {
        auto* const button =
            dynamic_cast<vx::gui::CButtonWidget*>(root.FindChild(vx::IdString(id), true).Get());
        EXPECT_NE(button, nullptr) << id;
        return button && button->GetState() == vx::gui::CButtonWidget::StateDisabled;
    }
    // Frames of 16 ms over the map window and whatever it shows.
    void Frames(int count)
    {
        for (int frame = 0; frame < count; ++frame)
            Frame(*m_Map, 16);
    }

    static std::shared_ptr<vx::core::CSettings> ReadLevels()
    {
        const std::string text =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" +
            vx::test::ReadXmlBody(std::filesystem::path(VX_DATA_SOURCE) / "main" / "config" / "levels.xml");
        auto tree = std::make_shared<vx::core::CSettings>();
        EXPECT_TRUE(tree->LoadXmlText(text.data(), text.size(), vx::CPathString(u"levels")));
        return tree;
    }

    vx::test::CLogCapture m_Log;
    vx::test::CResourceManagerScope m_Resources;
    std::optional<vx::test::CScopedApplicationInfo> m_Info{std::in_place, "<settings debug=\"0\"/>"};
    vx::res::CStringsFactory m_Strings{vx::IdString("en")};
    const vx::test::CScopedGlobal<vx::res::CStringsFactory> m_StringsGlobal{g_StringsFactory, &m_Strings};
    vx::test::CFakeGuiHost m_Host;
    vx::gui::CGuiFactory m_Gui;
    const vx::test::CScopedGlobal<vx::gui::CGuiFactory> m_GuiGlobal{g_GuiFactory, &m_Gui};
    CLevelTable m_Levels;
    const bool m_LevelsLoaded =
        (m_Levels.Load(*ReadLevels()), CGameTypes::Instance().SetLevels(&m_Levels), true);
    const SShopHooks m_SavedShopHooks = ShopHooks();
    // The open levels as the game finds them; the house items read their goods' pictures, named after the
    // goods here, while the profile's shop loads.
    const CShopLookups m_Lookups;
    const bool m_PicturesNamed = (
        ShopHooks().m_ProductImage = [](std::string_view p) { return vx::IdString("product_").Append(p); },
        ShopHooks().m_SaleImage = [](std::string_view a) { return vx::IdString("sale_").Append(a); }, true);
    vx::test::CRecordingAudioManager m_Audio{m_Time.Time()};
    // Our catalogue, which the player's shop sells.
    const CCatalogueFiles m_Catalogue;
    const CScopedPlayer m_Player;
    vx::misc::CPtr<CLevelStarterWindow> m_Map;
};

} // namespace game::test
