// vxclip: compiles clip XML into clip description blocks and lists what a block holds.
#include "ClipTool.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace
{

constexpr const char* s_Usage = "usage: vxclip build <in.xml> <out>\n"
                                "       vxclip dump <file>\n";

// Handing back the exit status lets main report and leave in one expression. 1 means that the work
// failed, while 2 is kept for wrong arguments.
int Fail(const char* file, const std::string& fault)
{
    std::fprintf(stderr, "vxclip: %s: %s\n", file, fault.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    std::string fault;
    // argc counts the program name too, so build needs exactly two operands; one more or less ends
    // at the usage text.
    if (argc == 4 && std::strcmp(argv[1], "build") == 0)
        return vx::tools::BuildClip(argv[2], argv[3], fault) ? 0 : Fail(argv[2], fault);
    if (argc == 3 && std::strcmp(argv[1], "dump") == 0)
    {
        std::string block;
        if (!vx::tools::ReadClipBlock(argv[2], block, fault))
            return Fail(argv[2], fault);
        std::fputs(vx::tools::DumpClipBlock(block).c_str(), stdout);
        return 0;
    }
    std::fputs(s_Usage, stderr);
    return 2;
}
