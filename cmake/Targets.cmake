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

# Compiles a target's sources a few at a time, folder by folder. Neighbours use the same headers and templates, so a
# clean build takes well under half as long. The price: file-local names must differ within a folder.
function(pulselane_batch_sources target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ${PULSELANE_BATCH} UNITY_BUILD_MODE GROUP)
  get_target_property(sources ${target} SOURCES)
  foreach(source ${sources})
    file(RELATIVE_PATH path ${PROJECT_SOURCE_DIR} ${source})
    cmake_path(GET path PARENT_PATH folder)
    string(MAKE_C_IDENTIFIER ${folder} folder)
    list(LENGTH in_${folder} position)
    list(APPEND in_${folder} ${source})
    math(EXPR batch "${position} / 10")
    set_source_files_properties(${source} PROPERTIES UNITY_GROUP ${folder}_${batch})
  endforeach()
endfunction()

# A static library of every source below the current folder, except a program's main.cpp.
#   STANDS_ON  the project's libraries that it and its users may include
#   USES       third-party libraries, which stay out of its headers
function(pulselane_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "STANDS_ON;USES")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC pulselane_options ${arg_STANDS_ON} PRIVATE ${arg_USES})
  pulselane_batch_sources(${name})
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
