/*
 * Keeps the installed source in a function-local static and asks it afresh at each Get, so no
 * tutorial pointer is cached here.
 */
#include "Tutorial/CurrentTutorial.h"

#include <utility>

namespace game
{
namespace
{

CCurrentTutorial::Source& TheSource()
{
    static CCurrentTutorial::Source s_Source;
    return s_Source;
}

} // namespace

void CCurrentTutorial::Install(Source source)
{
    TheSource() = std::move(source);
}

CTutorial* CCurrentTutorial::Get()
{
    const Source& source = TheSource();
    return source ? source() : nullptr;
}

} // namespace game
