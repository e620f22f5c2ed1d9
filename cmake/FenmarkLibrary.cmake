# One static library per source folder, made of every source file in it.
function(fenmark_library name)
    cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE" ${ARGN})
    file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    add_library(${name} STATIC ${_sources})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
endfunction()

# One test program per test folder, made of every test source in it; CTest runs each test on its own.
function(fenmark_tests name)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(NOT _sources)
        return()
    endif()
    add_executable(${name} ${_sources} ${PROJECT_SOURCE_DIR}/tests/support/IsolatedHome.cpp)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main GTest::gmock Threads::Threads)
    target_compile_definitions(${name} PRIVATE FENMARK_TEST_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
                                               FENMARK_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                               FKDRIVER_PATH="$<TARGET_FILE:fkdriver>")
    add_dependencies(${name} fkdriver)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endfunction()
