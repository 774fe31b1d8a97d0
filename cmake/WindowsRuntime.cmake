# The DLLs a Windows program needs beside it: the cross-built libraries (LEDVORA_WINDOWS_PREFIX)
# and MinGW's own runtime (libstdc++, libgcc, winpthreads, zlib), copied into bin/ so that the
# folder runs on any Windows machine and under Wine as it is.
set(LEDVORA_RUNTIME_DLLS)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll zlib1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${found}" OR NOT EXISTS "${found}")
    message(FATAL_ERROR "MinGW's ${dll} is missing: run tools/windows-deps.sh")
  endif()
  list(APPEND LEDVORA_RUNTIME_DLLS "${found}")
endforeach()
file(GLOB LEDVORA_LIBRARY_DLLS CONFIGURE_DEPENDS "${LEDVORA_WINDOWS_PREFIX}/bin/*.dll")
list(APPEND LEDVORA_RUNTIME_DLLS ${LEDVORA_LIBRARY_DLLS})

set(LEDVORA_DLL_OUTPUTS)
foreach(dll ${LEDVORA_RUNTIME_DLLS})
  get_filename_component(name "${dll}" NAME)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/bin/${name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/bin
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${dll} ${CMAKE_BINARY_DIR}/bin/${name}
    DEPENDS ${dll})
  list(APPEND LEDVORA_DLL_OUTPUTS ${CMAKE_BINARY_DIR}/bin/${name})
endforeach()
# Qt's plugins, where Qt looks for them: in folders named for their kind beside the program. The
# windows platform and its native style serve ledvora.exe; the offscreen platform serves the
# desktop's tests. Absent where the prefix has no Qt.
foreach(plugin platforms/qwindows.dll styles/qwindowsvistastyle.dll platforms/qoffscreen.dll)
  set(from "${LEDVORA_WINDOWS_PREFIX}/plugins/${plugin}")
  if(EXISTS "${from}")
    get_filename_component(folder "${plugin}" DIRECTORY)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/bin/${plugin}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/bin/${folder}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${from} ${CMAKE_BINARY_DIR}/bin/${plugin}
      DEPENDS ${from})
    list(APPEND LEDVORA_DLL_OUTPUTS ${CMAKE_BINARY_DIR}/bin/${plugin})
  endif()
endforeach()
add_custom_target(ledvora_runtime_dlls ALL DEPENDS ${LEDVORA_DLL_OUTPUTS})
# Every program finds them beside it; the resources folder is copied by the same targets.
add_dependencies(ledvora_resources ledvora_runtime_dlls)
