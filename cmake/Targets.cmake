# How layers and programs are declared.

set(PULSELANE_COMMON_HEADERS
    <algorithm> <array> <atomic> <chrono> <cmath> <condition_variable> <coroutine> <deque> <filesystem> <functional>
    <any> <map> <memory> <mutex> <optional> <ranges> <set> <span> <string> <thread> <typeindex> <unordered_map>
    <unordered_set> <variant> <vector> <fmt/format.h> <glm/glm.hpp> <glm/gtc/quaternion.hpp>)

# What every target is compiled with.
add_library(pulselane_options INTERFACE)
target_include_directories(pulselane_options INTERFACE ${PROJECT_SOURCE_DIR})
target_link_libraries(pulselane_options INTERFACE fmt::fmt glm::glm Threads::Threads)
target_compile_definitions(pulselane_options INTERFACE GLM_FORCE_CTOR_INIT GLM_FORCE_LEFT_HANDED)

# Precompiles the given headers once, for the targets that name `name` in REUSE_FROM.
function(pulselane_precompiled name)
  file(CONFIGURE OUTPUT ${name}.cpp CONTENT "")
  add_library(${name} OBJECT ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
  target_link_libraries(${name} PRIVATE pulselane_options)
  target_precompile_headers(${name} PRIVATE ${ARGN})
endfunction()
pulselane_precompiled(common_headers ${PULSELANE_COMMON_HEADERS})

# A static library of every source below the current folder, except a program's main.cpp.
#   STANDS_ON  the project's libraries that it and its users may include
#   USES       third-party libraries, which stay out of its headers
function(pulselane_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "STANDS_ON;USES")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC pulselane_options ${arg_STANDS_ON} PRIVATE ${arg_USES})
  target_precompile_headers(${name} REUSE_FROM common_headers)
endfunction()

# A program in build/bin, made of the current folder's main.cpp and the given libraries.
function(pulselane_program name)
  add_executable(${name} main.cpp)
  target_link_libraries(${name} PRIVATE pulselane_options ${ARGN})
  target_precompile_headers(${name} REUSE_FROM common_headers)
endfunction()

add_custom_target(check_layers ALL
  COMMAND ${CMAKE_COMMAND} -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  COMMENT "Checking the layers' includes")
