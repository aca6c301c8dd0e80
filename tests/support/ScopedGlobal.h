#pragma once

namespace vx::test
{

// Points a process-wide pointer at a test's object while it lives, then back at what it held before: an
// instance made on first use by an earlier test stays reachable, and no later test meets a dangling pointer.
template <typename T> class CScopedGlobal
{
public:
    CScopedGlobal(T*& global, T* value) : m_Global(global), m_Previous(global) { m_Global = value; }
    ~CScopedGlobal() { m_Global = m_Previous; }
    CScopedGlobal(const CScopedGlobal&) = delete;
    CScopedGlobal& operator=(const CScopedGlobal&) = delete;

private:
    T*& m_Global;
    T* const m_Previous;
};

} // namespace vx::test
