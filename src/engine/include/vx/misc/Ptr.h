#pragma once

#include <cstddef>
#include <utility>

namespace vx::misc
{

// Holder of one CRefCountedObj-derived object (or null): holding adds a reference, letting go releases one.
template <typename T> class CPtr
{
public:
    CPtr() = default;
    CPtr(std::nullptr_t) {}
    CPtr(T* object) : m_Object(object) { AddRef(); }
    // `addRef` false takes over a reference the caller already added; destruction still releases.
    CPtr(T* object, bool addRef) : m_Object(object)
    {
        if (addRef)
            AddRef();
    }
    CPtr(const CPtr& other) : CPtr(other.m_Object) {}
    CPtr(CPtr&& other) noexcept : m_Object(std::exchange(other.m_Object, nullptr)) {}
    template <typename U> CPtr(const CPtr<U>& other) : CPtr(other.Get()) {}
    ~CPtr() { ReleaseObject(m_Object); }

    // The new object gains its reference before the old one loses its own, so assigning an object to the
    // pointer that already holds it never frees it.
    CPtr& operator=(T* object)
    {
        T* old = m_Object;
        m_Object = object;
        AddRef();
        ReleaseObject(old);
        return *this;
    }
    CPtr& operator=(const CPtr& other) { return *this = other.m_Object; }
    CPtr& operator=(CPtr&& other) noexcept
    {
        if (this != &other)
            ReleaseObject(std::exchange(m_Object, std::exchange(other.m_Object, nullptr)));
        return *this;
    }

    // Adds a reference to the held object.
    void AddRef()
    {
        if (m_Object)
            m_Object->AddRef();
    }

    T* Get() const { return m_Object; }
    T* operator->() const { return m_Object; }
    T& operator*() const { return *m_Object; }
    explicit operator bool() const { return m_Object != nullptr; }

    friend bool operator==(const CPtr& a, const CPtr& b) { return a.m_Object == b.m_Object; }
    friend bool operator==(const CPtr& a, const T* b) { return a.m_Object == b; }

private:
    static void ReleaseObject(T* object)
    {
        if (object)
            object->Release();
    }

    T* m_Object = nullptr;
};

} // namespace vx::misc
