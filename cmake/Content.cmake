# Puts the hand-written content into build/content, where the programs find it from their own location.

set(PULSELANE_CONTENT_DIR ${PROJECT_BINARY_DIR}/content)

# Everything that a program reads at run time. Generated content adds itself with add_dependencies.
add_custom_target(content ALL)

# Mirrors content/<folder> into build/content/<folder>, dropping files that have gone from the source.
function(pulselane_copy_content folder)
  set(source ${PROJECT_SOURCE_DIR}/content/${folder})
  set(stamp ${PROJECT_BINARY_DIR}/content_${folder}.stamp)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${source}/*)
  file(CONFIGURE OUTPUT ${stamp}.list CONTENT "${files}")
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${PULSELANE_CONTENT_DIR}/${folder}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${source} ${PULSELANE_CONTENT_DIR}/${folder}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${files} ${stamp}.list
    COMMENT "Copying content/${folder}")
  add_custom_target(content_${folder} DEPENDS ${stamp})
  add_dependencies(content content_${folder})
endfunction()

pulselane_copy_content(resources)

# The typefaces come from the system, and are linked rather than copied so that they follow its updates.
file(MAKE_DIRECTORY ${PULSELANE_CONTENT_DIR}/fonts)
foreach(font Quicksand-Medium.ttf Quicksand-Bold.ttf wqy-microhei.ttc)
  string(MAKE_C_IDENTIFIER PULSELANE_FONT_${font} path)
  find_file(${path} ${font} PATHS /usr/share/fonts /usr/local/share/fonts
            PATH_SUFFIXES truetype/quicksand truetype/wqy quicksand wqy-microhei TTF REQUIRED)
  file(CREATE_LINK ${${path}} ${PULSELANE_CONTENT_DIR}/fonts/${font} SYMBOLIC COPY_ON_ERROR)
endforeach()
