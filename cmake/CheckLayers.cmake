# Fails the build when a layer includes a header of a layer that it does not stand on, or when a header of a layer
# includes a third-party header other than those of GLM and fmt.

set(allowed_base "base")
set(allowed_engine "base|engine")
set(allowed_framework "base|engine|framework")
set(allowed_game "${allowed_framework}|game")
set(allowed_hotupdate "${allowed_framework}|hotupdate")
set(allowed_examples "${allowed_framework}|examples")
# The tools stand beside the layers, on any of them, and keep the same rule for headers.
set(allowed_tools "base|engine|framework|game|hotupdate|examples|tools")

# Any folder of this project, however it is included: a header of ours in angle brackets still counts.
set(ours "base|engine|framework|game|hotupdate|examples|tools|tests")
# A header may name the standard library's headers, which have neither a folder nor an extension, and GLM's and fmt's.
set(allowed_in_headers "<([a-z_]+|glm/[^>]+|fmt/[^>]+)>")

foreach(layer base engine framework game hotupdate examples tools)
  file(GLOB_RECURSE files ${layer}/*.h ${layer}/*.cpp)
  foreach(file ${files})
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    list(TRANSFORM includes REPLACE "^[ \t]*#[ \t]*include[ \t]*([<\"][^>\"]*[>\"]).*" "\\1")

    set(project_includes ${includes})
    list(FILTER project_includes INCLUDE REGEX "^(\"|<(${ours})/)")
    list(FILTER project_includes EXCLUDE REGEX "^[<\"](${allowed_${layer}})/")
    if(project_includes)
      message(SEND_ERROR "${file} reaches outside its layer: ${project_includes}")
    endif()

    if(file MATCHES "\\.h$")
      set(library_includes ${includes})
      list(FILTER library_includes INCLUDE REGEX "^<")
      list(FILTER library_includes EXCLUDE REGEX "^<(${ours})/")
      list(FILTER library_includes EXCLUDE REGEX "^${allowed_in_headers}$")
      if(library_includes)
        message(SEND_ERROR "${file} includes a third-party header, which belongs in a source: ${library_includes}")
      endif()
    endif()
  endforeach()
endforeach()
