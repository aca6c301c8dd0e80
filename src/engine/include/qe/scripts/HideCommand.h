/*
 * Makes the shared fade run outward; the base does all the work.
 */
#pragma once

#include "qe/scripts/FadeCommand.h"

namespace qe::scripts
{

class CHideCommand final : public CFadeCommand
{
public:
    CHideCommand(const CCommandRecord& record, CScene& scene) : CFadeCommand(record, scene, Direction::Out) {}
};

} // namespace qe::scripts
