/*
 * Passes touch events and updates to a list of recognizers in the order they were added. A
 * finished recognizer gets no moves, ends or updates until the next touch begins, when it is reset
 * and takes part again.
 */
#include "vx/gui/gestures/GestureRecognizers.h"

#include <algorithm>

namespace vx::gui::gestures
{

void CGestureRecognizers::Add(const RecognizerPtr& recognizer, IGestureShell* shell)
{
    // A recognizer listed twice would receive every event twice.
    if (std::find(m_Recognizers.begin(), m_Recognizers.end(), recognizer) != m_Recognizers.end())
        return;
    m_Recognizers.push_back(recognizer);
    recognizer->m_Sink = m_Sink;
    if (shell)
        shell->EnableGesture(recognizer->m_GestureCode, 0);
}

template <typename Step> void CGestureRecognizers::ForEachUnfinished(Step step)
{
    for (const RecognizerPtr& recognizer : m_Recognizers)
    {
        if (!recognizer->IsFinished())
            step(*recognizer);
    }
}

void CGestureRecognizers::TouchesBegan(const Points& points, int32_t time)
{
    for (const RecognizerPtr& recognizer : m_Recognizers)
    {
        if (recognizer->IsFinished())
            recognizer->Reset();
        // The state is tested again instead of using an else, so a recognizer that was just reset
        // also receives this touch.
        if (!recognizer->IsFinished())
            recognizer->TouchesBegan(points, time);
    }
}

void CGestureRecognizers::TouchesMoved(const Points& points, int32_t time)
{
    ForEachUnfinished([&](CBaseGestureRecognizer& r) { r.TouchesMoved(points, time); });
}

void CGestureRecognizers::TouchesEnded(const Points& points, int32_t time)
{
    ForEachUnfinished([&](CBaseGestureRecognizer& r) { r.TouchesEnded(points, time); });
}

void CGestureRecognizers::Update()
{
    ForEachUnfinished([](CBaseGestureRecognizer& r) { r.Update(); });
}

} // namespace vx::gui::gestures
