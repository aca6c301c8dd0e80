#pragma once

#include "qe/scripts/CommandBase.h"
#include "qe/scripts/CommandParameters.h"
#include "qe/scripts/CommandRecord.h"

namespace qe::scripts
{

// "stop_video" (object id, top level only): stops a video object's video. Done at once.
class CStopVideoCommand final : public CCommandBase
{
public:
    static constexpr CCommandParameters Parameters{{ParameterKind::ObjectId}};

    CStopVideoCommand(const CCommandRecord& record, CScene& scene);
    void Update() override {}
};

} // namespace qe::scripts
