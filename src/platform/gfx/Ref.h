#pragma once

#include <cstdint>
#include <utility>

namespace vx::platform::gfx
{

// Intrusive reference count of every object of the device layer. The last Release calls OnLastRelease,
// which deletes the object unless a subclass has to wait for references of its own (the device).
class RefCounted
{
public:
    RefCounted() = default;
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;

    uint32_t AddRef() { return ++m_RefCount; }
    uint32_t Release()
    {
        const uint32_t count = --m_RefCount;
        if (count == 0)
        {
            OnLastRelease();
        }
        return count;
    }
    uint32_t RefCount() const { return m_RefCount; }

protected:
    virtual ~RefCounted() = default;
    virtual void OnLastRelease() { delete this; }

private:
    uint32_t m_RefCount = 0;
};

// Holds one reference; copying adds one, destruction or Reset releases it.
template <typename T> class Ref
{
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    explicit Ref(T* object) : m_Object(object)
    {
        if (m_Object)
        {
            m_Object->AddRef();
        }
    }
    Ref(const Ref& other) : Ref(other.m_Object) {}
    Ref(Ref&& other) noexcept : m_Object(std::exchange(other.m_Object, nullptr)) {}
    template <typename U> Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}
    ~Ref() { Reset(); }

    Ref& operator=(const Ref& other)
    {
        Ref(other).Swap(*this);
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept
    {
        Ref(std::move(other)).Swap(*this);
        return *this;
    }
    Ref& operator=(std::nullptr_t)
    {
        Reset();
        return *this;
    }

    void Reset()
    {
        if (T* object = std::exchange(m_Object, nullptr))
        {
            object->Release();
        }
    }
    void Swap(Ref& other) noexcept { std::swap(m_Object, other.m_Object); }

    T* Get() const { return m_Object; }
    T* operator->() const { return m_Object; }
    T& operator*() const { return *m_Object; }
    explicit operator bool() const { return m_Object != nullptr; }
    bool operator==(const Ref& other) const { return m_Object == other.m_Object; }
    bool operator==(std::nullptr_t) const { return m_Object == nullptr; }

private:
    T* m_Object = nullptr;
};

} // namespace vx::platform::gfx
