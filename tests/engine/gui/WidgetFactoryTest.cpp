/*
 * Checks that widget kinds named in XML lead to the right classes, through the shared widget
 * factory and the sorted-by-nothing-assumed lookup of its kind registry. Engine kinds have to be
 * registered before they are looked up, so the tests that use the factory directly for them call
 * RegisterEngineWidgets first, and calling it again does no harm. A kind maps to a creator
 * function, and the created widget is owned by the pointer that Create returns. An unknown kind
 * ends the process when created directly, while the XML loader passes over such an element.
 */
#include "vx/gui/WidgetFactory.h"

#include "support/gui/GuiXml.h"
#include "vx/gui/ButtonWidget.h"
#include "vx/gui/ComboBoxWidget.h"
#include "vx/gui/DragBoxWidget.h"
#include "vx/gui/EngineWidgets.h"
#include "vx/gui/FlashWidget.h"
#include "vx/gui/ImageBoxWidget.h"
#include "vx/gui/ImageWidget.h"
#include "vx/gui/KindRegistry.h"
#include "vx/gui/LabelWidget.h"
#include "vx/gui/ListWidget.h"
#include "vx/gui/RenderControlWidget.h"
#include "vx/gui/TabWidget.h"
#include "vx/gui/TableWidget.h"
#include "vx/gui/ViewWidget.h"
#include "vx/gui/Widget.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <typeinfo>

namespace vx::test
{
namespace
{

using gui::CWidget;
using gui::CWidgetFactory;

// Two classes that add nothing, so that the type of a created widget tells which registration was
// used.
class CFirstKind final : public CWidget
{
};

class CSecondKind final : public CWidget
{
};

template <typename T> CWidget* Create()
{
    return new T();
}

TEST(guiWidgetFactory, TheFirstRegistrationOfAKindStays)
{
    CWidgetFactory& factory = CWidgetFactory::Instance();
    // The factory is shared by the whole process and keeps the kind after this test, so the name
    // must not be used by another one.
    EXPECT_TRUE(
        factory.Register(IdString("factory_test_kind"), CWidgetFactory::Creator(&Create<CFirstKind>)));
    EXPECT_FALSE(
        factory.Register(IdString("factory_test_kind"), CWidgetFactory::Creator(&Create<CSecondKind>)));
    const misc::CPtr<CWidget> widget = factory.Create(IdString("factory_test_kind"));
    EXPECT_NE(dynamic_cast<CFirstKind*>(widget.Get()), nullptr);
    // The creator returns a bare new object, and the returned pointer must hold the one reference
    // to it; a higher count would leak the widget.
    EXPECT_EQ(widget->GetRefCount(), 1u);
}

TEST(guiWidgetFactory, KindsAreExactTexts)
{
    gui::RegisterEngineWidgets();
    const CWidgetFactory& factory = CWidgetFactory::Instance();
    EXPECT_TRUE(factory.IsRegistered(IdString("box_widget")));
    // Near misses in three ways: another letter case, a name cut short and a name with a letter
    // too many.
    EXPECT_FALSE(factory.IsRegistered(IdString("Box_widget")));
    EXPECT_FALSE(factory.IsRegistered(IdString("box_widge")));
    EXPECT_FALSE(factory.IsRegistered(IdString("box_widgets")));
    // typeid compares the exact class. A cast to CWidget would succeed for derived widgets as
    // well.
    EXPECT_EQ(typeid(*factory.Create(IdString("box_widget"))), typeid(CWidget));
    EXPECT_EQ(typeid(*factory.Create(IdString("image_box_widget"))), typeid(gui::CImageBoxWidget));
}

// Whether the widget is a T; for T = CWidget itself, the exact class.
template <typename T> bool Is(const CWidget& widget)
{
    // A dynamic_cast to the base succeeds for whatever widget is passed, so for CWidget it would
    // prove nothing.
    if constexpr (std::is_same_v<T, CWidget>)
        return typeid(widget) == typeid(CWidget);
    else
        return dynamic_cast<const T*>(&widget) != nullptr;
}

TEST(guiWidgetFactory, EachEngineKindCreatesItsClassWithAnEmptyId)
{
    gui::RegisterEngineWidgets();
    // Types cannot be stored in a table, so a row holds a pointer to the Is instance for its
    // class.
    const std::pair<const char*, bool (*)(const CWidget&)> kinds[] = {
        {"label_widget", &Is<gui::CLabelWidget>},
        {"image_widget", &Is<gui::CImageWidget>},
        {"button_widget", &Is<gui::CButtonWidget>},
        {"list_widget", &Is<gui::CListWidget>},
        {"combobox_widget", &Is<gui::CComboBoxWidget>},
        {"tab_widget", &Is<gui::CTabWidget>},
        {"table_widget", &Is<gui::CTableWidget>},
        {"image_box_widget", &Is<gui::CImageBoxWidget>},
        {"drag_box_widget", &Is<gui::CDragBoxWidget>},
        {"box_widget", &Is<CWidget>},
        {"render_control_widget", &Is<gui::CRenderControlWidget>},
        {"view_widget", &Is<gui::CViewWidget>},
        {"flash_widget", &Is<gui::CFlashWidget>},
    };
    for (const auto& [kind, is] : kinds)
    {
        const misc::CPtr<CWidget> widget = CWidgetFactory::Instance().Create(IdString(kind));
        // Fatal, because the lines below dereference the widget.
        ASSERT_NE(widget, nullptr) << kind;
        EXPECT_TRUE(is(*widget)) << kind;
        EXPECT_TRUE(widget->GetId().Text().empty()) << kind;
    }
}

TEST(guiWidgetFactory, ElementsThatNameNoKindCreateNothing)
{
    // Neither "window" nor the capitalised "Box_widget" is a kind. Both are left out without
    // ending the process, and the valid element after them still loads.
    const misc::CPtr<CWidget> widget =
        LoadWidget(R"(<box_widget><window id="w"/><Box_widget id="x"/><box_widget id="in"/></box_widget>)");
    ASSERT_EQ(widget->m_Children.size(), 1u);
    EXPECT_EQ(widget->m_Children[0]->GetId().Text(), "in");
}

TEST(guiWidgetFactoryDeathTest, CreatingAnUnknownKindEndsTheProcessNamingIt)
{
    // The statement runs in a child process, and the text is matched against what that process
    // writes to its error stream, so the message has to contain the kind.
    EXPECT_DEATH(CWidgetFactory::Instance().Create(IdString("no_such_widget")), "no_such_widget");
}

TEST(guiKindRegistry, FindsEveryNameWhateverTheOrderOfRegistration)
{
    gui::CKindRegistry<IdString, int> registry;
    // Unsorted on purpose, with names that begin other names, two that differ in case alone, and
    // the empty name. Each is stored with its index, so a lookup that lands on a neighbour returns
    // the wrong number.
    const char* names[] = {"ab", "b", "a", "abc", "B", ""};
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(registry.Register(IdString(names[i]), i)) << names[i];
    for (int i = 0; i < 6; ++i)
    {
        ASSERT_NE(registry.Find(IdString(names[i])), nullptr) << names[i];
        EXPECT_EQ(*registry.Find(IdString(names[i])), i) << names[i];
    }
    // Absent names give null: "abd" differs from "abc" in its last letter, and "c" would sort
    // after all the registered names.
    EXPECT_EQ(registry.Find(IdString("abd")), nullptr);
    EXPECT_EQ(registry.Find(IdString("c")), nullptr);
}

} // namespace
} // namespace vx::test
