# libxlsxwriter: its own minizip (as on Windows upstream), patched so that on MinGW too every file
# it opens is named in UTF-8 and opened by its wide name: the workbook, images and its temporary
# files (see windows-patches/libxlsxwriter-utf8-names.patch).
build_libxlsxwriter() {
  patch -d "$src" -p1 --quiet <"$patches/libxlsxwriter-utf8-names.patch"
  cmake_cross "$src" -DBUILD_SHARED_LIBS=ON -DUSE_SYSTEM_MINIZIP=OFF -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF
}
