/*
 * A fade command with its direction fixed to In; everything else is inherited.
 */
#pragma once

#include "qe/scripts/FadeCommand.h"

namespace qe::scripts
{

class CShowCommand final : public CFadeCommand
{
public:
    CShowCommand(const CCommandRecord& record, CScene& scene) : CFadeCommand(record, scene, Direction::In) {}
};

} // namespace qe::scripts
