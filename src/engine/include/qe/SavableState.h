#pragma once

namespace qe
{

// An owner whose state is saved: it copies its live values into its state tree when asked.
class CSavableState
{
public:
    virtual ~CSavableState() = default;

    // True when the state tree now holds the live values.
    virtual bool UpdateState() = 0;
};

} // namespace qe
