# The recipes' shared steps, sourced by tools/windows-deps.sh before the recipes. Each builds
# from $src in $build for $host with $cc and $cxx, against what is in $prefix already, and
# installs into $stage (a DESTDIR); the driver sets these for the library being built. A
# library's cache key holds the text of every helper its recipe names: a helper changed here
# rebuilds the libraries that use it.

# A CMake project, configured, built and installed.
cmake_cross() {
  cmake -S "$1" -B "$build" -G Ninja -Wno-dev --no-warn-unused-cli \
    -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_SYSTEM_PROCESSOR=x86_64 \
    -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_RC_COMPILER=$host-windres \
    -DCMAKE_FIND_ROOT_PATH="$prefix;$sysroot" \
    -DCMAKE_FIND_ROOT_PATH_MODE_PROGRAM=NEVER -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=ONLY \
    -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=ONLY -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=ONLY \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "${@:2}" >/dev/null
  cmake --build "$build" -j "$jobs" >/dev/null
  DESTDIR=$stage cmake --install "$build" >/dev/null
}

# Meson builds (most of the PDF writer's libraries) read a cross file written here; pkg-config
# sees only the prefix and MinGW's sysroot (zlib).
meson_cross() {
  local cross=$build/cross.ini
  mkdir -p "$build"
  cat >"$cross" <<EOF
[binaries]
c = '$cc'
cpp = '$cxx'
ar = '$host-ar'
strip = '$host-strip'
windres = '$host-windres'
pkgconfig = 'pkg-config'

[properties]
pkg_config_libdir = ['$prefix/lib/pkgconfig', '$sysroot/lib/pkgconfig']

[built-in options]
c_args = ['-I$prefix/include']
cpp_args = ['-I$prefix/include']
c_link_args = ['-L$prefix/lib']
cpp_link_args = ['-L$prefix/lib']

[host_machine]
system = 'windows'
cpu_family = 'x86_64'
cpu = 'x86_64'
endian = 'little'
EOF
  # Its output goes to the log, shown when the build fails.
  meson setup "$build/out" "$src" --cross-file "$cross" --prefix "$prefix" --libdir lib \
    --buildtype release --default-library shared --wrap-mode nodownload "$@"
  ninja -C "$build/out" -j "$jobs"
  DESTDIR=$stage meson install -C "$build/out" --no-rebuild
}

# An autotools project, configured only; the recipe runs make on what it needs.
autotools_cross() {
  mkdir -p "$build"
  (cd "$build" && PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig:$sysroot/lib/pkgconfig" PKG_CONFIG_PATH= \
     "$src/configure" --host=$host --prefix="$prefix" --disable-static --enable-shared \
     CC="$cc" CXX="$cxx" CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib" "$@" >/dev/null)
}
