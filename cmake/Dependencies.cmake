# Every third-party library of the engine, found once and exposed as an imported target.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SDL2 REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)
find_package(OpenAL REQUIRED)
find_package(PNG REQUIRED)
find_package(ZLIB REQUIRED)
find_package(JPEG REQUIRED)
find_package(GIF REQUIRED)
find_package(jsoncpp REQUIRED)
find_package(Boost REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(EXPAT REQUIRED)

pkg_check_modules(OGG REQUIRED IMPORTED_TARGET ogg)
pkg_check_modules(VORBIS REQUIRED IMPORTED_TARGET vorbis)
# The sound generator encodes with vorbisenc; the decoder is checked and measured against vorbisfile.
pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc)
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
pkg_check_modules(VPX REQUIRED IMPORTED_TARGET vpx)
pkg_check_modules(OPENJPEG REQUIRED IMPORTED_TARGET libopenjp2)
pkg_check_modules(LZO REQUIRED IMPORTED_TARGET lzo2)
pkg_check_modules(TURBOJPEG REQUIRED IMPORTED_TARGET libturbojpeg)

# libwebm ships no CMake or pkg-config file on Debian.
find_path(WEBM_INCLUDE_DIR webm/webm_parser.h PATH_SUFFIXES "" REQUIRED)
find_library(WEBM_LIBRARY webm REQUIRED)
add_library(vx_webm INTERFACE)
target_include_directories(vx_webm INTERFACE "${WEBM_INCLUDE_DIR}")
target_link_libraries(vx_webm INTERFACE "${WEBM_LIBRARY}")

# Loki: the singletons are header-only; functors allocate through the small-object allocator of its library.
find_path(LOKI_INCLUDE_DIR loki/Singleton.h REQUIRED)
find_library(LOKI_LIBRARY loki REQUIRED)

# FreeType and the DejaVu faces feed only the font generator tool; the engine links no rasteriser.
find_package(Freetype REQUIRED)
find_file(DEJAVU_SANS DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu REQUIRED NO_DEFAULT_PATH)
find_file(DEJAVU_SANS_BOLD DejaVuSans-Bold.ttf PATHS /usr/share/fonts/truetype/dejavu REQUIRED NO_DEFAULT_PATH)
find_file(DEJAVU_SANS_MONO DejaVuSansMono.ttf PATHS /usr/share/fonts/truetype/dejavu REQUIRED NO_DEFAULT_PATH)
# The window tests grab the game's window through Xlib.
find_package(X11 REQUIRED)
# The layer check is a Python script.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
# The art generator draws with cairo.
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
