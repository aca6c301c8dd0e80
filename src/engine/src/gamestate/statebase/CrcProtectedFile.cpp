#include "gamestate/statebase/CrcProtectedFile.h"

#include "gamestate/statebase/FileContents.h"
#include "gamestate/statebase/marshal/FromData.h"
#include "gamestate/statebase/marshal/StyledWriter.h"
#include "gamestate/statebase/marshal/WriteStyled.h"

#include "vx/fs/FileManager.h"
#include "vx/fs/SaveFileAtomically.h"
#include "vx/misc/Assert.h"

namespace gamestate::crcfile
{
namespace
{

ELoadResult ReportInvalidFile()
{
    VX_ASSERT(!"Invalid save file");
    return LoadInvalid;
}

} // namespace

std::string ChecksumText(const ISavable& baseState)
{
    // Written straight from the state, as the styled text of {"base_state": <its saved value>}.
    std::string text;
    marshal::CStyledWriter writer(text);
    writer.WriteMemberName(BaseStateId, 0, true);
    baseState.Write(writer, 1);
    writer.CloseObject(0, false);
    text += '\n';
    return text;
}

std::string FileText(const vx::IdString& stateId, const std::string& checksumText, int32_t crc)
{
    // Strings hold their line feeds escaped, so every line feed of the text ends a line. The lines
    // between the outer braces move one level deeper.
    const std::string quotedId =
        marshal::WriteStyled(Json::Value(stateId.CStr(), stateId.CStr() + stateId.Length()));
    const std::string_view inner = std::string_view(checksumText).substr(2, checksumText.size() - 5);
    std::string text;
    text.reserve(checksumText.size() + checksumText.size() / 8 + 64);
    text += "{\n   ";
    text.append(quotedId, 0, quotedId.size() - 1);
    text += " : {\n   ";
    for (const char c : inner)
    {
        text += c;
        if (c == '\n')
            text += "   ";
    }
    text += ",\n      \"crc\" : ";
    text += std::to_string(crc);
    text += "\n   }\n}\n";
    return text;
}

bool WriteFile(const vx::CPathString& path, const std::string& text)
{
    if (vx::fs::SaveFileAtomically(path, text.data(), text.size(), "gamestate"))
        return true;
    VX_ASSERT(0);
    return false;
}

ELoadResult ReadStateMember(const vx::CPathString& path, const vx::IdString& stateId, Json::Value& member)
{
    if (!vx::fs::CFileManager::Instance().isPathExists(path))
        return LoadNoFile;
    const CFileContents contents(path);
    if (contents.Size() == 0)
        return LoadInvalid;
    Json::Value root;
    if (!marshal::FromData(root, contents.Begin(), contents.End()))
        return ReportInvalidFile();
    VX_ASSERT_MSG(!root.empty(), u"!root_object.empty()");
    // Member lookups are for objects only: the library throws on an array.
    if (!root.isObject() || !root.removeMember(stateId.CStr(), stateId.CStr() + stateId.Length(), &member))
        return ReportInvalidFile();
    return LoadOk;
}

} // namespace gamestate::crcfile
