# GoogleTest for the Windows test programs, as a static library; no GoogleMock.
build_googletest() {
  cmake_cross "$src" -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON -DBUILD_SHARED_LIBS=OFF
}
