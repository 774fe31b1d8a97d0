# The resources folder (help texts, the two fonts) is copied beside the executables, where the
# program looks for it by its own path. The fonts come from Debian's fonts-dejavu-core.
set(LEDVORA_FONT_DIR "/usr/share/fonts/truetype/dejavu" CACHE PATH "Folder holding DejaVuSans.ttf and DejaVuSans-Bold.ttf")
set(LEDVORA_RESOURCE_OUT ${CMAKE_BINARY_DIR}/bin/resources)
file(GLOB LEDVORA_RESOURCE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/*.txt ${CMAKE_SOURCE_DIR}/resources/*.json)
# The folder's build file is no resource of the program.
list(FILTER LEDVORA_RESOURCE_FILES EXCLUDE REGEX "/CMakeLists\\.txt$")
set(LEDVORA_RESOURCE_OUTPUTS)
foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
  if(NOT EXISTS ${LEDVORA_FONT_DIR}/${font})
    message(FATAL_ERROR "${LEDVORA_FONT_DIR}/${font} is missing: run tools/setup.sh")
  endif()
  add_custom_command(OUTPUT ${LEDVORA_RESOURCE_OUT}/${font}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${LEDVORA_RESOURCE_OUT}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${LEDVORA_FONT_DIR}/${font} ${LEDVORA_RESOURCE_OUT}/${font}
    DEPENDS ${LEDVORA_FONT_DIR}/${font})
  list(APPEND LEDVORA_RESOURCE_OUTPUTS ${LEDVORA_RESOURCE_OUT}/${font})
endforeach()
foreach(file ${LEDVORA_RESOURCE_FILES})
  get_filename_component(name ${file} NAME)
  add_custom_command(OUTPUT ${LEDVORA_RESOURCE_OUT}/${name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${LEDVORA_RESOURCE_OUT}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${file} ${LEDVORA_RESOURCE_OUT}/${name}
    DEPENDS ${file})
  list(APPEND LEDVORA_RESOURCE_OUTPUTS ${LEDVORA_RESOURCE_OUT}/${name})
endforeach()
add_custom_target(ledvora_resources ALL DEPENDS ${LEDVORA_RESOURCE_OUTPUTS})
