/*
 * Answers a scene's calls without running a script. Each call becomes one text line made of a verb
 * and, where they apply, an object id, a point and the active item. Two switches, both off at
 * first, decide whether the script claims clicks and marker input.
 */
#pragma once

#include "qe/objects/SceneObject.h"
#include "qe/scripts/SceneScript.h"

#include <string>
#include <vector>

namespace vx::test
{

// A scene script that records each call as a line ("click door key", "event open", "markers",
// "query 10 20 key") and answers what the test sets.
class CRecordingSceneScript final : public qe::scripts::ISceneScript
{
public:
    bool OnClick(qe::CSceneObject& object, std::string_view activeItem) override
    {
        // The line ends after the object id when no item is active: "click door" rather than
        // "click door key".
        m_Calls.push_back("click " + std::string(object.GetId().Text()) + Item(activeItem));
        return m_TakesClicks;
    }
    bool OnSecondaryPointer(qe::CSceneObject& object, std::string_view activeItem) override
    {
        m_Calls.push_back("secondary " + std::string(object.GetId().Text()) + Item(activeItem));
        return m_TakesClicks;
    }
    void RaiseSceneEvent(bool open) override { m_Calls.push_back(open ? "event open" : "event close"); }
    void DrawMarkers(graphics::CRenderer& /*renderer*/) override { m_Calls.push_back("markers"); }
    bool OnMarkerPointerMove(const core::CVector2& point) override
    {
        m_Calls.push_back("marker move" + Point(point));
        return m_MarkersTake;
    }
    bool OnMarkerClick(const core::CVector2& point) override
    {
        m_Calls.push_back("marker click" + Point(point));
        return m_MarkersTake;
    }
    void QueryPoint(const core::CVector2& point, std::string_view activeItem) override
    {
        m_Calls.push_back("query" + Point(point) + Item(activeItem));
    }

    std::vector<std::string> m_Calls;
    // Returned for primary and secondary clicks alike, whichever object is hit.
    bool m_TakesClicks = false;
    // Returned for moves and clicks on markers, wherever the point lies.
    bool m_MarkersTake = false;

private:
    static std::string Item(std::string_view activeItem)
    {
        // Brings its own leading space, so callers add no separator and an empty item leaves no
        // trailing blank.
        return activeItem.empty() ? std::string() : " " + std::string(activeItem);
    }
    static std::string Point(const core::CVector2& point)
    {
        // Fractions are cut towards zero, so (10.9, 20.2) reads " 10 20"; tests cannot see
        // differences below one unit.
        return " " + std::to_string(static_cast<int>(point.X)) + " " + std::to_string(static_cast<int>(point.Y));
    }
};

} // namespace vx::test
