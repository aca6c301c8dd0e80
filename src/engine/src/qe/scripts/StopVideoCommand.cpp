/*
 * Stops a video object in the command's scene. The work is done in the constructor, so the command
 * never has to wait.
 */
#include "qe/scripts/StopVideoCommand.h"

#include "qe/Scene.h"
#include "qe/objects/VideoObject.h"

namespace qe::scripts
{

CStopVideoCommand::CStopVideoCommand(const CCommandRecord& record, CScene& scene) : CCommandBase(scene)
{
    m_Done = true;
    if (!Parameters.Reads(record.GetParameterCount()))
        return;
    // An unknown name and an object that is no video both give null, and the command then does
    // nothing.
    if (auto* const video =
            dynamic_cast<CVideoObject*>(scene.FindObject(vx::IdString(record.GetParameterValue(0)))))
        video->Stop();
}

} // namespace qe::scripts
