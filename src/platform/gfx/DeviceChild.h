#pragma once

#include "platform/gfx/Ref.h"

#include <cstdint>
#include <memory>

namespace vx::platform::gfx
{

class Device;

// What a backend keeps for one resource (a GL name, recorded bytes). Destroyed with the resource, while
// the resource still holds its device, so no GL name outlives its context.
class BackendObject
{
public:
    virtual ~BackendObject() = default;
};

// Base of every resource: holds its device until destroyed and carries a serial number, unique on that
// device and never 0, by which recordings name it.
class DeviceChild : public RefCounted
{
public:
    Device& GetDevice() const { return *m_Device; }
    uint32_t Id() const { return m_Id; }

    BackendObject* GetBackend() const { return m_Backend.get(); }
    void SetBackend(std::unique_ptr<BackendObject> backend) { m_Backend = std::move(backend); }
    template <typename T> T& BackendAs() const { return static_cast<T&>(*m_Backend); }

protected:
    explicit DeviceChild(Device& device);
    ~DeviceChild() override;

private:
    Device* m_Device;
    uint32_t m_Id;
    std::unique_ptr<BackendObject> m_Backend;
};

} // namespace vx::platform::gfx
