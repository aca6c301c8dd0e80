/*
 * Holds the tables of the attributes, child elements and templates that each kind of GUI element
 * knows, and answers lookups on them. The main table, s_Kinds, is built once at start-up: small
 * functions return key lists that several kinds share, and WithExtendedKinds then appends the
 * kinds derived from an engine kind. FindKind searches it by element name and FindKindByTemplate
 * by template element name, both from the front. Nothing changes the tables afterwards, so the
 * pointers and spans handed out stay valid until the program ends. A lookup from another file's
 * static initialiser could run before s_Kinds is filled.
 */
#include "GuiVocabulary.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace vx::tools::guilint
{
namespace
{

using V = EValue;

// Returns a fresh vector on each call, because the entries of s_Kinds own their key lists.
// "insets" is an attribute with a text value here; the child element of the same name comes from
// s_BaseNamedChildren and is described by s_InsetKeys.
std::vector<SKey> LayoutWidgetKeys()
{
    // The tooltips' keys too: a tooltip is a layout widget.
    return {{"parent_anchor", V::Text}, {"widget_anchor", V::Text}, {"fade_in", V::Integer},
            {"fade_out", V::Integer}, {"show_widget_anchor", V::Bool}, {"clickable", V::Bool},
            {"tip_point", V::Text}, {"reverse_offset", V::Text}, {"insets", V::Text}, {"delta", V::Integer},
            {"delay", V::Integer}};
}

std::vector<SKey> TutorialWidgetKeys()
{
    // Starts from the layout widget's list, so a key added there reaches the tutorial widget as
    // well: its 11 keys and the 3 below make 14.
    std::vector<SKey> keys = LayoutWidgetKeys();
    keys.insert(keys.end(),
                {{"arrow_distance", V::Number}, {"window_distance", V::Number}, {"default_angle", V::Number}});
    return keys;
}

// Shared by "listbox_widget" and "profile_widget", so a key added here is accepted on both.
// Neither kind has templates, which is why these are used as element keys alone.
std::vector<SKey> ListBoxKeys()
{
    return {{"horizontal", V::Bool}, {"max_items", V::Integer}, {"slave", V::Text}, {"crop_content", V::Bool},
            {"line_count", V::Integer}};
}

// Read from the template, then from the element.
std::vector<SKey> DragBoxKeys()
{
    // The same list serves as the element keys and as the template keys of "drag_box_widget", so
    // an attribute has the same type in both places. A key that is valid in just one of them would
    // need the two lists to be split.
    return {{"kp", V::Number},       {"kd", V::Number},         {"ki", V::Number},
            {"error", V::Number},    {"threshold", V::Integer}, {"anchor_limit", V::Integer},
            {"debug_draw", V::Bool}, {"stick_mode", V::Text},   {"scale", V::Number}};
}

// The game's shadowed label reads them from its template and from its element.
std::vector<SKey> ShadowKeys()
{
    // Used twice: joined into the template keys of "label_widget", and appended to the element
    // keys of "label_ext_widget". A plain "label_widget" element therefore does not list them,
    // although its template does.
    return {{"shadow_color", V::Colour}, {"shadow_x", V::Number}, {"shadow_y", V::Number}, {"angle", V::Number},
            {"scale", V::Number}};
}

// The keys of the lists in order, one list after another.
std::vector<SKey> Joined(std::initializer_list<std::vector<SKey>> lists)
{
    // Neither sorts nor removes duplicates, so the caller must keep a key out of more than one
    // list. The label's template keys show the result: 6 engine keys, 5 shadow keys and 1 colour
    // key give 12 entries in that order.
    std::vector<SKey> keys;
    for (const std::vector<SKey>& list : lists)
        keys.insert(keys.end(), list.begin(), list.end());
    return keys;
}

std::vector<SKey> ViewKeys()
{
    // Serves as element and template keys of "view_widget", like the drag box's list. "min_scale"
    // and "max_scale" are typed as text, unlike the eight numbers before them, so a value such as
    // "0.5 0.5" is not held to the form of a single number.
    return {{"scale_kp", V::Number},  {"scale_kd", V::Number}, {"scale_ki", V::Number}, {"scale_error", V::Number},
            {"move_kp", V::Number},   {"move_kd", V::Number},  {"move_ki", V::Number},  {"move_error", V::Number},
            {"min_scale", V::Text},   {"max_scale", V::Text},  {"scale_type", V::Text}, {"work_area", V::Text},
            {"content_size", V::Text}};
}

// The game's kinds that extend an engine kind: the engine kind's keys, templates and children, and their own
// element keys.
std::vector<SKind> WithExtendedKinds(std::vector<SKind> kinds)
{
    // Each row names the new kind, the kind it copies and the element keys it adds. The first two
    // are views of string literals, so they may be copied into the kinds and outlive this local
    // array.
    const struct
    {
        std::string_view name;
        std::string_view base;
        std::vector<SKey> keys;
    } extensions[] = {
        {"label_ext_widget", "label_widget", ShadowKeys()},
        {"button_ext_widget", "button_widget",
         {{"press_scale", V::Number}, {"scale", V::Number}, {"flip", V::Bool}, {"normal_effect", V::Text},
          {"mouse_down_effect", V::Text}, {"mouse_up_effect", V::Text}}},
        {"image_ext_widget", "image_widget",
         {{"flip_h", V::Bool}, {"flip_v", V::Bool}, {"center", V::Bool}, {"scale", V::Number}, {"angle", V::Number},
          {"max_width", V::Number}, {"max_height", V::Number}, {"clip_rect", V::Text}}},
    };
    for (const auto& extension : extensions)
    {
        // Copies the whole base entry, so the new kind also takes over its template element,
        // template attribute, template keys and child lists. The base must already be in the list,
        // since the result of the search is dereferenced without a test. The copy is taken before
        // push_back, which may move the entries and would leave a reference to the base dangling.
        SKind kind = *std::find_if(kinds.begin(), kinds.end(),
                                   [&](const SKind& base) { return base.name == extension.base; });
        kind.name = extension.name;
        // The added keys go behind the base's own: "button_ext_widget" gets the 4 element keys of
        // "button_widget" and then its 6, 10 in all. The template keys stay as copied.
        kind.elementKeys.insert(kind.elementKeys.end(), extension.keys.begin(), extension.keys.end());
        // Appending keeps "window" at the front, as the header promises for Kinds, and keeps each
        // base ahead of its extension, which decides what FindKindByTemplate returns.
        kinds.push_back(std::move(kind));
    }
    return kinds;
}

// Keys and children that later widgets add are filled in as they are built; a kind without them is
// still known, so its elements and templates are walked and its template attribute resolved.
const std::vector<SKind> s_Kinds = WithExtendedKinds({
    {"window", "window_template", "window_template",
     {{"moveable", V::Bool}, {"packages", V::Text},
      // the game's windows
      {"fullscreen", V::Bool}, {"music", V::Sound}, {"pause_game", V::Bool}, {"darken_parent", V::Bool}},
     {{"packages", V::Text}, {"open_sound", V::Sound}, {"close_sound", V::Sound}, {"show_effect", V::Text},
      {"hide_effect", V::Text}, {"tile_step_x", V::Integer}, {"tile_step_y", V::Integer},
      {"background", V::Image}, {"tool_tip_background", V::Image}, {"label_justification", V::Text},
      {"multi_string_flag", V::Bool}, {"label_width", V::Number}, {"tool_tip_color", V::Colour},
      {"tool_tip_bkcolor", V::Colour}, {"font", V::Font}, {"label_font_scale", V::Number},
      {"auto_scale", V::AutoScale}},
     // the trade dialogs' grid of cargo boxes
     {"boxes"},
     {"insets", "tool_tip_background_insets"},
     {},
     {}},
    {"label_widget", "label_template", "label_template",
     {{"text", V::Text}, {"multi_string_flag", V::Bool}, {"justification", V::Text},
      {"label_font_scale", V::Number}, {"auto_scale", V::AutoScale}, {"adaptive_multi_string_flag", V::Bool},
      {"label_font_reference_scale", V::Number}},
     Joined({{{"font", V::Font}, {"label_underline", V::Bool}, {"label_font_scale", V::Number},
              {"auto_scale", V::AutoScale}, {"adaptive_multi_string_flag", V::Bool},
              {"label_font_reference_scale", V::Number}},
             // the game's shadowed label
             ShadowKeys(),
             {{"color", V::Colour}}}),
     {},
     {},
     {},
     {}},
    {"image_widget", "", "", {{"image", V::Image}, {"stretch_type", V::Stretch}}, {}, {}, {}, {}, {}},
    {"box_widget", "", "", {}, {}, {}, {}, {}, {}},
    {"button_widget", "button_template", "button_template",
     {{"text", V::Text}, {"disable_button", V::Bool}, {"use_tiling", V::Bool}, {"use_alpha", V::Bool}},
     {{"states_mask", V::StatesMask}, {"image", V::Image}, {"use_tiling", V::Bool}, {"use_alpha", V::Bool},
      {"tile_step_x", V::Integer}, {"tile_step_y", V::Integer}, {"image_fade_time", V::Number},
      {"sound_on_press", V::Sound}, {"sound_on_over", V::Sound}, {"sound_on_disabled_press", V::Sound},
      {"color_normal", V::Colour}, {"color_over", V::Colour}, {"color_pressed", V::Colour},
      {"color_disabled", V::Colour}, {"font", V::Font}, {"justification", V::Text},
      {"label_font_scale", V::Number}, {"auto_scale", V::AutoScale}},
     {},
     {},
     {},
     {}},
    {"checkbox_widget", "checkbox_template", "checkbox_template", {{"text", V::Text}, {"checked", V::Bool}},
     {{"box_image", V::Image}, {"check_image", V::Image}, {"gray_box_image", V::Image},
      {"gray_check_image", V::Image}, {"indent", V::Number}, {"sound_on_check", V::Sound},
      {"sound_on_check_true", V::Sound}, {"sound_on_check_false", V::Sound}, {"font", V::Font},
      {"text_loc", V::Text}, {"check_time", V::Number}},
     {},
     {},
     {},
     {}},
    {"scroll_widget", "scroll_template", "scroll_template",
     {{"max_value", V::Number}, {"page_size", V::Number}, {"value", V::Number}, {"mouse_wheel_k", V::Number},
      {"button_value", V::Number}},
     {{"sound_on_drag_and_drop", V::Sound}, {"sound_on_button_press", V::Sound}, {"sound_on_set_value", V::Sound},
      {"vertical", V::Bool}, {"thumb_image", V::Image}, {"back_image", V::Image}, {"top_image", V::Image},
      {"bottom_image", V::Image}},
     {},
     {},
     {},
     {}},
    {"list_widget", "list_template", "list_template",
     {{"list_height", V::Integer}, {"selected", V::Integer}},
     {{"sound_on_select", V::Sound}, {"color_text_normal", V::Colour}, {"color_text_selected", V::Colour},
      {"color_text_over", V::Colour}, {"color_selection", V::Colour}, {"font", V::Font},
      {"justification", V::Text}, {"background", V::Image}},
     {"strings"},
     {"insets", "label_insets"},
     {},
     {"color_text_normal"}},
    {"combobox_widget", "combobox_template", "combobox_template",
     {{"list_height", V::Integer}, {"selected", V::Integer}},
     {{"sound_on_open", V::Sound}, {"sound_on_select", V::Sound}, {"back_image", V::Image}},
     {"strings"},
     {"label_insets"},
     {},
     {}},
    {"edit_widget", "edit_template", "edit_template",
     {{"text", V::Text}, {"max_chars", V::Integer}, {"multiline", V::Bool}, {"horz_scroll", V::Bool},
      {"vert_scroll", V::Bool}},
     {{"font", V::Font}, {"justification", V::Text}, {"color_text", V::Colour}, {"color_selected_text", V::Colour},
      {"color_selection", V::Colour}, {"cursor_image", V::Image}, {"back_image", V::Image}},
     {},
     {"insets", "horizontal_scroll", "vertical_scroll"},
     {},
     {"color_text", "color_selected_text", "color_selection"}},
    {"slider_widget", "slider_template", "slider_template", {{"value", V::Number}},
     {{"sound", V::Sound}, {"slider_image", V::Image}, {"thumb_image", V::Image}}, {}, {"insets"}, {}, {}},
    {"tab_widget", "tab_template", "tab_template",
     {{"selected", V::Integer}},
     {{"tab_offset_left", V::Number}, {"tab_offset_right", V::Number}, {"tab_offset_bottom", V::Number},
      {"tab_space", V::Number}, {"alignment_left", V::Bool}, {"back_image", V::Image}},
     {"tabs"},
     {"tab_insets"},
     {"tabs"},
     {}},
    {"table_widget", "table_template", "table_template",
     {{"table_height", V::Integer}, {"has_title", V::Bool}, {"enable_selection", V::Bool},
      {"selection_back", V::Image}},
     {{"default_back_image", V::Image}, {"default_selection_back", V::Image}, {"lines_image", V::Image}},
     {"rows"},
     {},
     {},
     {}},
    {"image_box_widget", "imagebox_template", "imagebox_template", {{"frame_image", V::Image}}, {}, {}, {"insets"},
     {}, {}},
    {"progress_bar_widget", "", "", {{"frame", V::Image}, {"progress", V::Image}}, {}, {}, {}, {}, {}},
    {"clip_widget", "", "", {}, {}, {}, {}, {}, {}},
    {"drag_box_widget", "drag_box_template", "drag_box_template", DragBoxKeys(), DragBoxKeys(), {}, {}, {}, {}},
    {"render_control_widget", "render_control_template", "render_control_template",
     {{"shader", V::Text}, {"mask", V::Image}}, {{"shader", V::Text}, {"mask", V::Image}}, {}, {}, {}, {}},
    {"clip_button_widget", "clip_button_template", "template",
     {{"text", V::Text}, {"label_template", V::Text}, {"use_alpha", V::Bool}, {"sound_on_press", V::Sound},
      {"sound_on_over", V::Sound}, {"sound_on_disabled_press", V::Sound}},
     {{"clip_normal", V::Clip}, {"clip_over", V::Clip}, {"clip_pressed", V::Clip}, {"clip_disabled", V::Clip},
      {"use_alpha", V::Bool}, {"sound_on_press", V::Sound}, {"sound_on_over", V::Sound},
      {"sound_on_disabled_press", V::Sound}},
     {},
     {},
     {},
     {}},
    {"view_widget", "view_widget_template", "view_widget_template", ViewKeys(), ViewKeys(), {}, {}, {}, {}},
    {"flash_widget", "", "", {}, {}, {}, {}, {}, {}},
    // The game's own kinds.
    {"widget", "", "", {}, {}, {}, {}, {}, {}},
    {"layout_widget", "", "", LayoutWidgetKeys(), {}, {}, {}, {}, {}},
    {"dark_widget", "", "", LayoutWidgetKeys(), {}, {}, {}, {}, {}},
    {"listbox_widget", "", "", ListBoxKeys(), {}, {}, {}, {}, {}},
    {"profile_widget", "", "", ListBoxKeys(), {}, {}, {}, {}, {}},
    {"scrollable_widget", "", "",
     {{"step_size", V::Number}, {"threshold", V::Number}, {"step_count", V::Integer}}, {}, {}, {}, {}, {}},
    {"progress_widget", "", "",
     {{"frame", V::Image}, {"progress", V::Image}, {"vertical", V::Bool}, {"value", V::Number}}, {}, {}, {}, {}, {}},
    {"bonus_widget", "", "", {}, {}, {}, {}, {}, {}},
    {"tutorial_widget", "", "", TutorialWidgetKeys(), {}, {}, {}, {}, {}},
    {"shop_widget", "", "", {{"type", V::Text}, {"type_val", V::Text}, {"texture", V::Text}}, {}, {}, {}, {}, {}},
    {"roll_widget", "", "", {}, {}, {}, {}, {}, {}},
    {"award_item", "", "", {}, {}, {}, {}, {}, {}},
});

// Kept apart from s_Kinds so that the entries there list only what a kind adds. The array size
// must follow the entries: too small a number does not compile, while too large a one silently
// adds keys with an empty name. "flex" is a Weight because weights are summed: 2147 of the
// largest, 1000000 each, come to 2147000000, which still fits an int32.
const std::array<SKey, 17> s_BaseKeys{{
    {"id", V::Text},         {"x", V::Number},          {"y", V::Number},         {"color", V::Colour},
    {"tool_tip_text", V::Text}, {"disabled", V::Bool},  {"hidden", V::Bool},      {"render_effect", V::Text},
    {"layer", V::Integer},   {"width", V::Number},      {"height", V::Number},    {"flex", V::Weight},
    {"orient", V::Text},     {"align", V::Text},        {"pack", V::Text},        {"abs_pos", V::Bool},
    {"anchor", V::Text},
}};

// Data children common to the widgets. A kind's own namedChildren come on top of these, so
// "insets" need not be repeated in each entry of s_Kinds.
const std::array<std::string_view, 1> s_BaseNamedChildren{"insets"};

// One set of keys for the different inset children in the tables, such as "insets",
// "label_insets", "tab_insets" and "tool_tip_background_insets". A new child with four sides fits
// without a new table when its name ends the same way.
const std::array<SKey, 4> s_InsetKeys{{
    {"left", V::Number}, {"top", V::Number}, {"right", V::Number}, {"bottom", V::Number}}};

// A cell is no kind of its own and has no entry in s_Kinds, so FindKind returns null for it and
// its keys are kept here. They have the same types as their namesakes in s_BaseKeys.
const std::array<SKey, 3> s_CellKeys{{{"flex", V::Weight}, {"width", V::Number}, {"height", V::Number}}};

} // namespace

// A view of the table, not a copy. The order is that of the initialiser followed by the extended
// kinds.
std::span<const SKind> Kinds()
{
    return s_Kinds;
}

const SKind* FindKind(std::string_view name)
{
    // Compares the full name, case included. Kinds that a caller registers for itself are not in
    // this table, so null means "not in the vocabulary" and need not mean an error in the asset.
    const auto found = std::find_if(s_Kinds.begin(), s_Kinds.end(), [&](const SKind& kind) { return kind.name == name; });
    return found == s_Kinds.end() ? nullptr : &*found;
}

const SKind* FindKindByTemplate(std::string_view templateElement)
{
    // Kinds without templates hold an empty template element, so they are passed over: otherwise
    // an empty name would find "image_widget", the first of them. Several kinds can share one
    // template element. "label_template" belongs to both "label_widget" and "label_ext_widget",
    // and the search returns "label_widget" because it stands first; the template keys of the two
    // are equal.
    const auto found = std::find_if(s_Kinds.begin(), s_Kinds.end(), [&](const SKind& kind)
                                    { return !kind.templateElement.empty() && kind.templateElement == templateElement; });
    return found == s_Kinds.end() ? nullptr : &*found;
}

std::span<const SKey> BaseKeys()
{
    return s_BaseKeys;
}

std::span<const std::string_view> BaseNamedChildren()
{
    return s_BaseNamedChildren;
}

std::span<const SKey> InsetKeys()
{
    return s_InsetKeys;
}

std::span<const SKey> CellKeys()
{
    return s_CellKeys;
}

bool IsLayoutElement(std::string_view name)
{
    // These elements arrange children and have no entry in s_Kinds, so a caller has to ask this as
    // well as FindKind before it treats a name as unknown.
    return name == "vbox" || name == "hbox" || name == "spacer";
}

} // namespace vx::tools::guilint
