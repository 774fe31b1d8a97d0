# What a librarian receives, in dist/: the installer Ledvora-VERSION-setup.exe (NSIS, made with
# Debian's nsis by tools/windows-installer/) and the portable Ledvora-VERSION-portable.zip, both
# of the folder cmake/WindowsStage.cmake gathers into stage/Ledvora. Remade when a program, a
# DLL, a resource or one of the recipes changes.
find_program(LEDVORA_OBJDUMP ${LEDVORA_MINGW_HOST}-objdump)
find_program(LEDVORA_MAKENSIS makensis)
if(NOT LEDVORA_OBJDUMP OR NOT LEDVORA_MAKENSIS)
  message(FATAL_ERROR "${LEDVORA_MINGW_HOST}-objdump or makensis is missing: run tools/windows.sh")
endif()

set(LEDVORA_STAGE ${CMAKE_BINARY_DIR}/stage/Ledvora)
set(LEDVORA_DIST_DIR ${CMAKE_BINARY_DIR}/dist)
set(LEDVORA_INSTALLER ${LEDVORA_DIST_DIR}/Ledvora-${PROJECT_VERSION}-setup.exe)
set(LEDVORA_PORTABLE_ZIP ${LEDVORA_DIST_DIR}/Ledvora-${PROJECT_VERSION}-portable.zip)
set(LEDVORA_INSTALLER_ICON ${CMAKE_BINARY_DIR}/cli/icon/ledvora.ico)
set(LEDVORA_MAKE_INSTALLER ${CMAKE_SOURCE_DIR}/tools/windows-installer/make-installer.sh)

add_custom_command(OUTPUT ${LEDVORA_INSTALLER} ${LEDVORA_PORTABLE_ZIP}
  COMMAND ${CMAKE_COMMAND} -DBIN=${CMAKE_BINARY_DIR}/bin -DSTAGE=${LEDVORA_STAGE}
          -DOBJDUMP=${LEDVORA_OBJDUMP} -P ${CMAKE_SOURCE_DIR}/cmake/WindowsStage.cmake
  COMMAND ${CMAKE_COMMAND} -E make_directory ${LEDVORA_DIST_DIR}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${LEDVORA_PORTABLE_ZIP}
  # The zip holds the folder Ledvora itself, to be unpacked anywhere.
  COMMAND ${CMAKE_COMMAND} -E chdir ${CMAKE_BINARY_DIR}/stage
          ${CMAKE_COMMAND} -E tar cf ${LEDVORA_PORTABLE_ZIP} --format=zip Ledvora
  COMMAND bash ${LEDVORA_MAKE_INSTALLER} ${LEDVORA_STAGE} ${PROJECT_VERSION}
          "${LEDVORA_AUTHOR_INSTITUTION}" ${LEDVORA_INSTALLER_ICON} ${LEDVORA_INSTALLER}
  DEPENDS ledvora ledvora-cli ${LEDVORA_DLL_OUTPUTS} ${LEDVORA_RESOURCE_OUTPUTS} ${LEDVORA_INSTALLER_ICON}
          ${CMAKE_SOURCE_DIR}/cmake/WindowsStage.cmake ${LEDVORA_MAKE_INSTALLER}
          ${CMAKE_SOURCE_DIR}/tools/windows-installer/ledvora.nsi
  COMMENT "Making the Windows installer and the portable zip"
  VERBATIM)
add_custom_target(ledvora_dist ALL DEPENDS ${LEDVORA_INSTALLER} ${LEDVORA_PORTABLE_ZIP})
