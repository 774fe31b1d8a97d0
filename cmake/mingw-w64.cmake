# Cross-compiling for 64-bit Windows with MinGW-w64 (POSIX threads). The libraries come from the
# cache tools/windows-deps.sh fills (LEDVORA_WINDOWS_PREFIX) and from MinGW's own sysroot (zlib);
# nothing of the build machine's /usr is searched. Wine runs the Windows programs that the build
# and the tests start.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(LEDVORA_MINGW_HOST x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${LEDVORA_MINGW_HOST}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LEDVORA_MINGW_HOST}-g++-posix)
set(CMAKE_RC_COMPILER ${LEDVORA_MINGW_HOST}-windres)
set(LEDVORA_MINGW_SYSROOT /usr/${LEDVORA_MINGW_HOST})

if(NOT LEDVORA_WINDOWS_PREFIX)
  if(DEFINED ENV{LEDVORA_WINDOWS_CACHE})
    set(LEDVORA_WINDOWS_PREFIX "$ENV{LEDVORA_WINDOWS_CACHE}/prefix")
  else()
    set(LEDVORA_WINDOWS_PREFIX "$ENV{HOME}/.cache/ledvora-windows/prefix")
  endif()
endif()
set(LEDVORA_WINDOWS_PREFIX "${LEDVORA_WINDOWS_PREFIX}" CACHE PATH
    "Prefix of the Windows libraries built by tools/windows-deps.sh")
if(NOT EXISTS "${LEDVORA_WINDOWS_PREFIX}/include/sqlite3.h")
  message(FATAL_ERROR "${LEDVORA_WINDOWS_PREFIX} holds no Windows libraries: run tools/windows-deps.sh")
endif()
# The test programs' own compilations (try_compile) see the same prefix.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES LEDVORA_WINDOWS_PREFIX)

set(CMAKE_FIND_ROOT_PATH "${LEDVORA_WINDOWS_PREFIX}" "${LEDVORA_MINGW_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the Windows libraries' files only, never the build machine's.
# zlib, which freetype and libpng name, is MinGW's own.
set(ENV{PKG_CONFIG_LIBDIR} "${LEDVORA_WINDOWS_PREFIX}/lib/pkgconfig:${LEDVORA_MINGW_SYSROOT}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# Qt for Windows was built with Debian's Linux Qt of the same version as its host tools (moc, rcc,
# uic, lrelease): find_package(Qt6) takes them from there.
execute_process(COMMAND gcc -print-multiarch OUTPUT_VARIABLE LEDVORA_BUILD_MULTIARCH
                OUTPUT_STRIP_TRAILING_WHITESPACE)
set(QT_HOST_PATH /usr CACHE PATH "Prefix of the Qt whose tools the Windows build runs")
set(QT_HOST_PATH_CMAKE_DIR "/usr/lib/${LEDVORA_BUILD_MULTIARCH}/cmake" CACHE PATH
    "CMake folder of the Qt whose tools the Windows build runs")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QT_HOST_PATH QT_HOST_PATH_CMAKE_DIR)

# Wine, in a prefix of its own in the build folder, created by the first program run (some
# 700 MB: kept out of the library cache, which stays small enough to keep between CI runs).
set(LEDVORA_WINEPREFIX "${CMAKE_BINARY_DIR}/wine" CACHE PATH "Wine prefix the Windows programs run in")
get_filename_component(LEDVORA_WINE_RUN "${CMAKE_CURRENT_LIST_DIR}/../tools/wine-run.sh" ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR "${LEDVORA_WINE_RUN};${LEDVORA_WINEPREFIX}")
