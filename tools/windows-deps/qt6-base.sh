# Qt 6 for ledvora.exe and the desktop's tests: Core, Gui, Widgets and Test, the windows,
# offscreen and minimal platform plugins and the windowsvista style, as DLLs. The host tools (moc,
# rcc, uic) are Debian's Linux Qt of the same version. Qt's own copies of zlib, libpng, FreeType,
# HarfBuzz and PCRE2 are built in, so Qt takes nothing from the prefix: the libraries there are
# the book's and stay out of Qt. Left out: everything the program does not use (network, sql, xml,
# dbus, concurrent, printing, OpenGL and Vulkan, image formats other than PNG, ICU, fontconfig,
# zstd, GLib's event loop). Tablet events: Debian's +dfsg source has no wintab headers.
# INPUT_opengl=no, rather than the OpenGL feature alone, also switches off the windows plugin's
# dynamic-GL branch. Direct2D stays on, since the windows plugin's DirectWrite font database is
# built only with it; its own platform plugin (direct2d1_1) is left out.
build_qt6_base() {
  local multiarch
  multiarch=$(gcc -print-multiarch)
  cmake_cross "$src" -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$multiarch/cmake" \
    -DBUILD_SHARED_LIBS=ON -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DQT_BUILD_TOOLS_WHEN_CROSSCOMPILING=OFF \
    -DFEATURE_dbus=OFF -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_xml=OFF \
    -DFEATURE_concurrent=OFF -DFEATURE_printsupport=OFF -DINPUT_opengl=no -DFEATURE_opengl=OFF \
    -DFEATURE_vulkan=OFF -DFEATURE_zstd=OFF -DFEATURE_icu=OFF -DFEATURE_fontconfig=OFF \
    -DFEATURE_glib=OFF -DFEATURE_pkg_config=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF \
    -DFEATURE_ico=ON -DFEATURE_tabletevent=OFF -DFEATURE_direct2d1_1=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_freetype=ON \
    -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF \
    -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_libb2=OFF \
    -DFEATURE_testlib=ON -DFEATURE_widgets=ON -DFEATURE_style_windowsvista=ON
}
