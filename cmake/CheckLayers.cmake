# Fails the build when a layer includes a header of a layer that it does not stand on.

set(allowed_base "base")
set(allowed_engine "base|engine")
set(allowed_framework "base|engine|framework")
set(allowed_game "${allowed_framework}|game")
set(allowed_hotupdate "${allowed_framework}|hotupdate")
set(allowed_examples "${allowed_framework}|examples")

foreach(layer base engine framework game hotupdate examples)
  file(GLOB_RECURSE files ${layer}/*.h ${layer}/*.cpp)
  foreach(file ${files})
    file(STRINGS ${file} includes REGEX "^#include \"")
    list(FILTER includes EXCLUDE REGEX "^#include \"(${allowed_${layer}})/")
    if(includes)
      message(SEND_ERROR "${file} reaches outside its layer: ${includes}")
    endif()
  endforeach()
endforeach()
