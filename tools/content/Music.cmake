# Renders content/scores into <build>/rendered, one command per score, and lays the results out in build/content.

set(PULSELANE_RENDERED_FROM "" CACHE PATH "Another build folder, built first, whose rendered scores this one reuses")

set(scores ${PROJECT_SOURCE_DIR}/content/scores)
set(streaming ${PULSELANE_CONTENT_DIR}/streaming)
set(rendered ${PROJECT_BINARY_DIR}/rendered)
set(renders_itself ON)
if(PULSELANE_RENDERED_FROM AND EXISTS ${PULSELANE_RENDERED_FROM}/rendered/builder)
  set(rendered ${PULSELANE_RENDERED_FROM}/rendered)
  set(renders_itself OFF)
endif()

file(GLOB song_scores CONFIGURE_DEPENDS ${scores}/*.score)
file(GLOB shared_sources CONFIGURE_DEPENDS ${scores}/*.inc ${scores}/*.mp3 ${scores}/*.json)

# Any change in base relinks the builder, mostly to the same bytes. This copy changes only when they differ.
set(builder ${PROJECT_BINARY_DIR}/rendered/builder)
add_custom_command(OUTPUT ${builder}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:content_builder> ${builder}
  DEPENDS content_builder
  COMMENT "Checking the content builder for changes")

# Runs the builder's `command` on a score. `last_output` is the file that it writes last.
function(pulselane_render command score out last_output)
  if(renders_itself)
    cmake_path(GET score FILENAME name)
    add_custom_command(OUTPUT ${last_output}
      COMMAND ${builder} ${command} ${score} --out ${out}
      DEPENDS ${builder} ${score} ${shared_sources}
      COMMENT "Rendering ${name}")
  endif()
endfunction()

# Renders content/scores/sounds/<name>.score as build/content/<file>.
function(pulselane_sound name file)
  set(sound ${rendered}/sounds/${file})
  pulselane_render(sound ${scores}/sounds/${name}.score ${sound} ${sound})
  add_custom_command(OUTPUT ${PULSELANE_CONTENT_DIR}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${sound} ${PULSELANE_CONTENT_DIR}/${file}
    DEPENDS ${sound})
  target_sources(content_music PRIVATE ${PULSELANE_CONTENT_DIR}/${file})
endfunction()

foreach(score ${song_scores})
  cmake_path(GET score STEM name)
  set(folder ${rendered}/songs/${name})
  pulselane_render(song ${score} ${folder} ${folder}/song.json)
  list(APPEND song_folders ${folder})
  list(APPEND song_records ${folder}/song.json)
endforeach()

add_custom_command(OUTPUT ${streaming}/CopyPersistentList
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${streaming}/Catalogue ${streaming}/CopyPersistent ${streaming}/CopyPersistentNine
  COMMAND ${builder} ship --out ${streaming} ${song_folders}
  DEPENDS ${builder} ${song_records}
  COMMENT "Writing the song catalogue")
add_custom_target(content_music DEPENDS ${streaming}/CopyPersistentList)
add_dependencies(content content_music)

pulselane_sound(hit streaming/hit.wav)
pulselane_sound(calibration streaming/MusicAdjustment.mp3)
pulselane_sound(star generated/star.wav)
