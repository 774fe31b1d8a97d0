# libxlsxwriter: its own minizip (as on Windows upstream), patched so that on MinGW too every file
# it opens is named in UTF-8 and opened by its wide name: the workbook, images and its temporary
# files (see windows-patches/libxlsxwriter-utf8-names.patch). Its zip writer opens the workbook
# without sharing it, where the program already holds the file open with its writer's lock:
# it shares reading and writing as the C library does (libxlsxwriter-shared-writes.patch).
build_libxlsxwriter() {
  patch -d "$src" -p1 --quiet <"$patches/libxlsxwriter-utf8-names.patch"
  patch -d "$src" -p1 --quiet <"$patches/libxlsxwriter-shared-writes.patch"
  cmake_cross "$src" -DBUILD_SHARED_LIBS=ON -DUSE_SYSTEM_MINIZIP=OFF -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF
}
