#pragma once

#include "vx/misc/Ptr.h"

#include <cstddef>
#include <vector>

namespace vx::misc
{

// A copy of a list of counted pointers, taken before walking the list so that the walk survives callees
// that add to, remove from or clear it: each entry stays alive until the snapshot ends, and entries added
// meanwhile are not in it. The snapshots of one type share one stack that grows to the deepest walk and is
// then reused, so a steady walk allocates nothing. Snapshots are locals: they end in the reverse order of
// their start. Main thread only.
template <typename T> class CPtrSnapshot
{
public:
    explicit CPtrSnapshot(const std::vector<CPtr<T>>& list) : m_Begin(Stack().size()), m_Size(list.size())
    {
        Stack().insert(Stack().end(), list.begin(), list.end());
    }
    ~CPtrSnapshot()
    {
        // One at a time, outside the vector's own work: a release may delete an object.
        std::vector<CPtr<T>>& stack = Stack();
        while (stack.size() > m_Begin)
        {
            const CPtr<T> last = std::move(stack.back());
            stack.pop_back();
        }
    }
    CPtrSnapshot(const CPtrSnapshot&) = delete;
    CPtrSnapshot& operator=(const CPtrSnapshot&) = delete;

    size_t Size() const { return m_Size; }
    // Indexed, never by pointer: a nested snapshot may move the stack.
    T* operator[](size_t index) const { return Stack()[m_Begin + index].Get(); }

private:
    static std::vector<CPtr<T>>& Stack()
    {
        static auto* const s_Stack = new std::vector<CPtr<T>>();
        return *s_Stack;
    }

    const size_t m_Begin;
    const size_t m_Size;
};

} // namespace vx::misc
