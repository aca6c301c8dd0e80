#pragma once

#include "vx/res/AssetDescHead.h"
#include "vx/misc/ByteView.h"

namespace vx::res
{

// One descriptor record inside a package, as its factory receives it: the record's bytes up to the end of
// the mapping and the head already read and checked. Valid only during the call it is passed to; a factory
// that keeps a descriptor builds its own from it, and factories check their own record sizes against
// Bytes() before reading past the head.
class CAssetRecordView
{
public:
    CAssetRecordView(const misc::CByteView& bytes, const SAssetDescHead& head) : m_Bytes(bytes), m_Head(head) {}

    const misc::CByteView& Bytes() const { return m_Bytes; }
    const SAssetDescHead& Head() const { return m_Head; }
    const IdString& GetId() const { return m_Head.id; }
    const IdString& GetType() const { return m_Head.type; }

private:
    misc::CByteView m_Bytes;
    const SAssetDescHead& m_Head;
};

} // namespace vx::res
