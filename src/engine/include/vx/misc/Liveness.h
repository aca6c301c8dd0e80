#pragma once

#include <memory>

namespace vx::misc
{

// Kept by an object that others refer to without owning it: each of them keeps a token, which expires when
// the object is destroyed. A copy of the object is another object, so a copied liveness is a fresh one and
// assignment keeps the own one.
class CLiveness
{
public:
    using Token = std::weak_ptr<const void>;

    CLiveness() : m_Alive(std::make_shared<char>(0)) {}
    CLiveness(const CLiveness& /*other*/) : CLiveness() {}
    CLiveness& operator=(const CLiveness& /*other*/) { return *this; }
    ~CLiveness() = default;

    Token GetToken() const { return m_Alive; }

private:
    std::shared_ptr<const void> m_Alive;
};

} // namespace vx::misc
