# Small helpers so that adding a source, test or tool never needs a CMake edit.

# vx_glob_sources(<var> <dir>): every .cpp below <dir>.
function(vx_glob_sources var dir)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.cpp")
    set(${var} ${found} PARENT_SCOPE)
endfunction()

# vx_test_suite(<name> <dir> [LIBS ...] [ENV ...]): one GoogleTest executable from <dir>'s .cpp files. The
# suite's tests named in VX_THREADED_TESTS (entries "<suite>:<gtest filter>") carry the label "threads",
# and the target vx_threaded_tests builds the suite.
function(vx_test_suite name dir)
    cmake_parse_arguments(ARG "" "" "LIBS;ENV" ${ARGN})
    vx_glob_sources(sources "${dir}")
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE
        vx_test_support vx_test_environment ${ARG_LIBS} GTest::gmock GTest::gtest_main)
    set(env
        SDL_VIDEODRIVER=dummy
        SDL_AUDIODRIVER=dummy
        ALSOFT_DRIVERS=null
        VX_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data
        # GCC 12's __tls_get_addr interceptor takes a heap block at a certain page offset for an old glibc's
        # dynamic TLS header and hands the leak check a bogus range, whose scan then faults at exit; which
        # tests meet it depends on the heap's layout. The leak check does without dynamic TLS.
        ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0
        UBSAN_OPTIONS=print_stacktrace=1
        VX_NO_MESSAGEBOX=1
        # Under ThreadSanitizer (preset tsan) the first race fails the test.
        TSAN_OPTIONS=halt_on_error=1
        # Goldens are compared on Mesa's software rasteriser with a fixed thread count.
        LIBGL_ALWAYS_SOFTWARE=1
        LP_NUM_THREADS=4
        ${ARG_ENV})
    # Discovery and every test run go through `cmake -E env`: a list-valued ENVIRONMENT property does not
    # survive gtest_discover_tests.
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${CMAKE_COMMAND};-E;env;${env}")
    set(threaded "")
    foreach(entry ${VX_THREADED_TESTS})
        if(entry MATCHES "^${name}:(.+)$")
            set(threaded "${CMAKE_MATCH_1}")
        endif()
    endforeach()
    if(NOT threaded)
        gtest_discover_tests(${name}
            WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
            DISCOVERY_MODE PRE_TEST)
        return()
    endif()
    # Each test is discovered once: the threaded ones with their label, the others without.
    gtest_discover_tests(${name}
        WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
        DISCOVERY_MODE PRE_TEST
        TEST_FILTER "-${threaded}")
    gtest_discover_tests(${name}
        WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
        DISCOVERY_MODE PRE_TEST
        TEST_FILTER "${threaded}"
        PROPERTIES LABELS threads)
    add_dependencies(vx_threaded_tests ${name})
endfunction()

# Files that later build steps generate for "game.pack": vx_stage_pack_file(<file> <name in the pack>).
function(vx_stage_pack_file file name)
    set_property(GLOBAL APPEND PROPERTY VX_PACK_STAGED_FILES "${file}")
    set_property(GLOBAL APPEND PROPERTY VX_PACK_STAGED_NAMES "${name}")
endfunction()

# vx_add_game_pack(<out.pack>): builds <out.pack> with vxpack from a staging folder in the build tree that
# holds data/pack/ and every staged file. Deferred to the end of the configure run, so files staged by
# folders added later are included.
function(vx_add_game_pack out)
    # A deferred call reads its arguments when it runs: pass the value, not the variable.
    cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL vx_finish_game_pack [[${out}]])")
endfunction()

function(vx_finish_game_pack out)
    set(staging "${PROJECT_BINARY_DIR}/game-pack")
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/data/pack/*")
    get_property(staged_files GLOBAL PROPERTY VX_PACK_STAGED_FILES)
    get_property(staged_names GLOBAL PROPERTY VX_PACK_STAGED_NAMES)
    set(copies "")
    foreach(file name IN ZIP_LISTS staged_files staged_names)
        list(APPEND copies COMMAND "${CMAKE_COMMAND}" -E copy "${file}" "${staging}/${name}")
    endforeach()
    add_custom_command(OUTPUT "${out}"
        COMMAND "${CMAKE_COMMAND}" -E rm -rf "${staging}"
        COMMAND "${CMAKE_COMMAND}" -E copy_directory "${PROJECT_SOURCE_DIR}/data/pack" "${staging}"
        ${copies}
        COMMAND vxpack build "${staging}" "${out}"
        DEPENDS vxpack ${sources} ${staged_files}
        COMMENT "Building ${out}"
        VERBATIM)
    add_custom_target(game_pack ALL DEPENDS "${out}")
endfunction()
