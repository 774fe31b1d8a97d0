# A header-only library, as nlohmann-json3: from its source package too, so that the prefix is
# complete on its own and the Windows build never looks into the build machine's /usr/include.
build_cli11() {
  cmake_cross "$src" -DCLI11_BUILD_TESTS=OFF -DCLI11_BUILD_EXAMPLES=OFF -DCLI11_BUILD_DOCS=OFF \
    -DCLI11_INSTALL=ON -DCLI11_SINGLE_FILE=OFF
}
