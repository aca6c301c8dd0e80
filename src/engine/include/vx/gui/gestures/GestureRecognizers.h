#pragma once

#include "vx/gui/gestures/BaseGestureRecognizer.h"
#include "vx/gui/gestures/GestureShell.h"

#include <memory>
#include <vector>

namespace vx::gui::gestures
{

class IGestureSink;

// The input manager's recognizers, fed in the order they were added, and the sink they report to.
class CGestureRecognizers
{
public:
    using RecognizerPtr = std::shared_ptr<CBaseGestureRecognizer>;
    using Points = CBaseGestureRecognizer::Points;

    // The sink is not held; it outlives the set.
    explicit CGestureRecognizers(IGestureSink* sink = nullptr) : m_Sink(sink) {}

    // Appends a recognizer not yet in the set, gives it the set's sink and enables its gesture with the
    // shell, when there is one.
    void Add(const RecognizerPtr& recognizer, IGestureShell* shell);

    // A press: finished recognizers are reset first.
    void TouchesBegan(const Points& points, int32_t time);
    void TouchesMoved(const Points& points, int32_t time);
    void TouchesEnded(const Points& points, int32_t time);
    void Update();

    const std::vector<RecognizerPtr>& GetRecognizers() const { return m_Recognizers; }

private:
    template <typename Step> void ForEachUnfinished(Step step);

    IGestureSink* m_Sink;
    std::vector<RecognizerPtr> m_Recognizers;
};

} // namespace vx::gui::gestures
