# Small helpers so that adding a source, test or tool never needs a CMake edit.

# vx_glob_sources(<var> <dir>): every .cpp below <dir>.
function(vx_glob_sources var dir)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.cpp")
    set(${var} ${found} PARENT_SCOPE)
endfunction()

# vx_test_suite(<name> <dir> [LIBS ...] [ENV ...]): one GoogleTest executable from <dir>'s .cpp files.
function(vx_test_suite name dir)
    cmake_parse_arguments(ARG "" "" "LIBS;ENV" ${ARGN})
    vx_glob_sources(sources "${dir}")
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE vx_test_support ${ARG_LIBS} GTest::gmock GTest::gtest_main)
    set(env
        SDL_VIDEODRIVER=dummy
        SDL_AUDIODRIVER=dummy
        ALSOFT_DRIVERS=null
        VX_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data
        ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
        UBSAN_OPTIONS=print_stacktrace=1
        VX_NO_MESSAGEBOX=1
        ${ARG_ENV})
    gtest_discover_tests(${name}
        WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
        DISCOVERY_MODE PRE_TEST
        PROPERTIES ENVIRONMENT "${env}")
endfunction()
