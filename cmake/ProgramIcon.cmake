# The program's icon, drawn once as resources/icon/ledvora.svg and rendered at build time with
# Debian's librsvg2-bin (PNG images) and icoutils (the Windows .ico).
set(LEDVORA_ICON_SVG ${CMAKE_SOURCE_DIR}/resources/icon/ledvora.svg)
find_program(LEDVORA_RSVG_CONVERT rsvg-convert)
if(NOT LEDVORA_RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert is missing: run tools/setup.sh (Debian's librsvg2-bin)")
endif()

# PNG images of the icon, one per size, into the calling folder's build folder:
# icon/ledvora_SIZE.png. Each folder that uses them renders its own, so that the rules and the
# targets that depend on them stay in one folder.
function(ledvora_icon_pngs out_var)
  set(pngs)
  foreach(size ${ARGN})
    set(png ${CMAKE_CURRENT_BINARY_DIR}/icon/ledvora_${size}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/icon
      COMMAND ${LEDVORA_RSVG_CONVERT} --width=${size} --height=${size} --output=${png} ${LEDVORA_ICON_SVG}
      DEPENDS ${LEDVORA_ICON_SVG}
      VERBATIM)
    list(APPEND pngs ${png})
  endforeach()
  set(${out_var} ${pngs} PARENT_SCOPE)
endfunction()

# The Windows icon, 16 to 256 pixels, into the calling folder's build folder: icon/ledvora.ico.
# The 256-pixel image is stored as PNG, as Windows expects at that size.
function(ledvora_icon_ico out_var)
  find_program(LEDVORA_ICOTOOL icotool)
  if(NOT LEDVORA_ICOTOOL)
    message(FATAL_ERROR "icotool is missing: run tools/windows.sh (Debian's icoutils)")
  endif()
  ledvora_icon_pngs(small 16 24 32 48 64 128)
  ledvora_icon_pngs(large 256)
  set(ico ${CMAKE_CURRENT_BINARY_DIR}/icon/ledvora.ico)
  add_custom_command(OUTPUT ${ico}
    COMMAND ${LEDVORA_ICOTOOL} --create --output=${ico} ${small} --raw=${large}
    DEPENDS ${small} ${large}
    VERBATIM)
  set(${out_var} ${ico} PARENT_SCOPE)
endfunction()
