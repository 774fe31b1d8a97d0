# Debian builds expat with autotools, whose configuration defines XML_DTD and XML_NS as 1; a fix
# Debian backported tests "#if XML_DTD == 1", which the CMake template's bare define breaks.
build_expat() {
  local top=$src
  [ -f "$top/CMakeLists.txt" ] || top=$src/expat
  sed -i -e 's/^#cmakedefine XML_DTD$/#cmakedefine XML_DTD 1/' -e 's/^#cmakedefine XML_NS$/#cmakedefine XML_NS 1/' \
    "$top/expat_config.h.cmake"
  cmake_cross "$top" -DEXPAT_SHARED_LIBS=ON -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF \
    -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_FUZZERS=OFF -DEXPAT_BUILD_PKGCONFIG=ON
}
