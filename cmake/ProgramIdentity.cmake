# The Windows programs' icon and version resource (cli/program_identity.rc.in): the version from
# the project's one declaration, the company from the About window's institution.
include(${CMAKE_CURRENT_LIST_DIR}/ProgramIcon.cmake)

# ledvora_program_identity(TARGET DESCRIPTION ICO): DESCRIPTION is the Serbian file description,
# ICO the icon ledvora_icon_ico rendered in the same folder.
function(ledvora_program_identity target description ico)
  # A resource's version is four numbers; the missing ones are 0.
  set(numbers ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR} ${PROJECT_VERSION_PATCH} ${PROJECT_VERSION_TWEAK})
  list(LENGTH numbers count)
  while(count LESS 4)
    list(APPEND numbers 0)
    math(EXPR count "${count} + 1")
  endwhile()
  list(JOIN numbers "," LEDVORA_RC_VERSION_COMMAS)
  # Inside a resource script's string a backslash starts an escape and a quote is written twice.
  foreach(name COMPANY DESCRIPTION)
    if(name STREQUAL "COMPANY")
      set(value "${LEDVORA_AUTHOR_INSTITUTION}")
    else()
      set(value "${description}")
    endif()
    string(REPLACE "\\" "\\\\" value "${value}")
    string(REPLACE "\"" "\"\"" value "${value}")
    set(LEDVORA_RC_${name} "${value}")
  endforeach()
  set(LEDVORA_RC_ICON ${ico})
  get_target_property(LEDVORA_RC_NAME ${target} OUTPUT_NAME)
  if(NOT LEDVORA_RC_NAME)
    set(LEDVORA_RC_NAME ${target})
  endif()
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_identity.rc)
  configure_file(${CMAKE_SOURCE_DIR}/cli/program_identity.rc.in ${rc} @ONLY)
  # windres reads the icon; CMake does not see that on its own.
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${ico})
  target_sources(${target} PRIVATE ${rc})
endfunction()
