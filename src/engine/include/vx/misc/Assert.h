#pragma once

namespace vx::misc
{

// Logs a failed assertion and returns; the caller decides whether it can go on.
void AssertFailed(const char16_t* expressionFormat, const char16_t* file, int line, ...);

// The source path below the source root ("src/engine/..."), as assertion texts name it.
consteval const char16_t* SourceRelativePath(const char16_t* path)
{
    const char16_t* start = path;
    for (const char16_t* p = path; *p; ++p)
    {
        if (p[0] == u's' && p[1] == u'r' && p[2] == u'c' && p[3] == u'/')
        {
            start = p;
            break;
        }
    }
    return start;
}

} // namespace vx::misc

#define VX_WIDEN2(text) u##text
#define VX_WIDEN(text) VX_WIDEN2(text)

// The condition text is an argument, never a format, so a '%' in it prints verbatim.
// VX_ASSERT(condition) and VX_ASSERT_MSG(condition, u"format %i", args...) never stop the program.
#define VX_ASSERT(condition)                                                                                 \
    ((condition) ? (void)0                                                                                   \
                 : ::vx::misc::AssertFailed(u"%s", ::vx::misc::SourceRelativePath(VX_WIDEN(__FILE__)),       \
                                            __LINE__, u"" #condition))
#define VX_ASSERT_MSG(condition, format, ...)                                                                \
    ((condition) ? (void)0                                                                                   \
                 : ::vx::misc::AssertFailed(format, ::vx::misc::SourceRelativePath(VX_WIDEN(__FILE__)),      \
                                            __LINE__ __VA_OPT__(, ) __VA_ARGS__))
