# libpng for cairo's PNG part: the DLL only, no tests or tools.
build_libpng1_6() {
  cmake_cross "$src" -DPNG_SHARED=ON -DPNG_STATIC=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DPNG_FRAMEWORK=OFF
}
