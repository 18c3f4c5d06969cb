# How the test programs are compiled. Their own code is checks, not hot
# loops: optimising it took half of their compile time and bought nothing, so
# they are built unoptimised whatever the build type. The headers nearly every
# test reads (the test framework, SFML, Box2D, the standard library) took most
# of the rest: they are parsed once, into a precompiled header that every test
# program shares. Our own headers stay out of it: they change often.
if(NOT GLORBLE_TESTS)
    return()
endif()
find_package(GTest REQUIRED)

# What those headers need: their include folders and definitions.
set(GLORBLE_TEST_HEADER_LIBRARIES GTest::gtest GTest::gmock sfml-audio sfml-graphics box2d::box2d)

function(glorble_test_options target)
    glorble_warnings(${target})
    target_compile_options(${target} PRIVATE -O0)
    target_link_libraries(${target} PRIVATE ${GLORBLE_TEST_HEADER_LIBRARIES})
endfunction()

file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/test_headers.cpp CONTENT "")
add_library(glorble_test_headers OBJECT ${CMAKE_BINARY_DIR}/test_headers.cpp)
glorble_test_options(glorble_test_headers)
target_precompile_headers(glorble_test_headers PRIVATE
    <gmock/gmock.h> <gtest/gtest.h>
    <SFML/Audio.hpp> <SFML/Graphics.hpp> <box2d/box2d.h>
    <algorithm> <cmath> <cstdint> <cstdlib> <cstring> <filesystem> <fstream> <functional>
    <map> <memory> <set> <sstream> <string> <vector>)

# A test program: our warnings, unoptimised, with the shared precompiled header.
# Never a unity build: the header is what makes them quick, and each test file
# keeps helpers of the same names as its neighbours'.
function(glorble_test_program target)
    glorble_test_options(${target})
    set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
    target_precompile_headers(${target} REUSE_FROM glorble_test_headers)
endfunction()
