#!/usr/bin/env bash
# Cross-builds the libraries the Windows programs need (x86_64-w64-mingw32, POSIX threads) from
# Debian's source packages into a cache outside the work tree:
#   ${LEDVORA_WINDOWS_CACHE:-$HOME/.cache/ledvora-windows}/prefix
# Each library is rebuilt only when its source package's version or its recipe in this script
# (or a patch it applies, or the compiler) changes; a second run costs seconds.
# Prints the prefix as its last line. Needs network only when something is (re)built.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=${LEDVORA_WINDOWS_CACHE:-$HOME/.cache/ledvora-windows}
prefix=$cache/prefix
host=x86_64-w64-mingw32
jobs=${LEDVORA_JOBS:-2}
patches=$here/windows-patches

# ---------------------------------------------------------------------------------------------
# The tools: installed with apt, only those missing.
packages=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix libz-mingw-w64-dev
  wine wine64
  dpkg-dev debian-archive-keyring
  build-essential cmake ninja-build pkg-config tcl patch
  meson gperf
  qt6-base-dev qt6-base-dev-tools
  librsvg2-bin icoutils nsis
)
"$here/install-packages.sh" "${packages[@]}"

cc=$host-gcc-posix
cxx=$host-g++-posix
sysroot=/usr/$host

# ---------------------------------------------------------------------------------------------
# Source packages through an apt configuration of our own: its sources list, package lists and
# download folder live in the cache, so the system's apt setup is neither read nor changed.
aptdir=$cache/apt
mkdir -p "$aptdir/lists/partial" "$aptdir/cache/archives/partial" "$cache/stamps" "$prefix"
cat >"$aptdir/sources.list" <<'EOF'
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
EOF
apt_private=(
  -q
  -o Dir::Etc::SourceList="$aptdir/sources.list" -o Dir::Etc::SourceParts=/dev/null
  -o Dir::State::Lists="$aptdir/lists" -o Dir::Cache="$aptdir/cache"
  -o Dir::Cache::Archives="$aptdir/cache/archives"
  -o APT::Sandbox::User="$(id -un)"
)
refreshed=no
refresh_lists() {
  apt-get "${apt_private[@]}" update >/dev/null
  refreshed=yes
}
if ! compgen -G "$aptdir/lists/*_Sources*" >/dev/null; then refresh_lists; fi

# The version the package lists name for a source package.
source_version() {
  apt-cache "${apt_private[@]}" showsrc --only-source "$1" | awk '/^Version:/ { print $2; exit }'
}

# Downloads a source package and unpacks it, Debian's patches applied, into $2.
fetch_source() {
  local name=$1 version=$2 target=$3 downloads=$cache/downloads/$1
  rm -rf "$downloads" "$target"
  mkdir -p "$downloads" || return 1
  if ! (cd "$downloads" && apt-get "${apt_private[@]}" source --download-only "$name=$version" >/dev/null); then
    if unpack_without_diff "$name" "$version" "$target"; then rm -rf "$downloads"; return 0; fi
    # The lists may name a version the mirror has dropped: once per run, refresh and retry.
    [ "$refreshed" = no ] || return 1
    refresh_lists
    return 2
  fi
  # Called where set -e does not apply: every step checks itself. apt has checked the files
  # against the signed package lists already; dpkg-source need not check the signature again.
  mkdir -p "$(dirname "$target")"
  dpkg-source --no-check -x "$downloads/${name}_${version#*:}.dsc" "$target" >/dev/null || return 1
  rm -rf "$downloads"
}

# Some mirrors serve no .diff.gz (the Debian changes of a source package in the old 1.0 format),
# while the .dsc and the upstream tarball come through. When only that diff is missing, the
# upstream tarball is unpacked as it is, after checking it against the .dsc; the build's log
# says so. (pixman's diff holds its packaging; its recipe needs nothing from it.)
unpack_without_diff() {
  local name=$1 version=$2 target=$3 downloads=$cache/downloads/$1
  local dsc=$downloads/${name}_${version#*:}.dsc
  [ -f "$dsc" ] || return 1
  grep -q '^Format: 1.0' "$dsc" || return 1
  local sum size file orig=""
  while read -r sum size file; do
    case $file in
      *.diff.gz) [ ! -f "$downloads/$file" ] || return 1 ;;
      *.orig.tar.*)
        [ -f "$downloads/$file" ] || return 1
        echo "$sum  $downloads/$file" | sha256sum -c --quiet - || return 1
        orig=$downloads/$file ;;
      *) return 1 ;;
    esac
  done < <(sed -n '/^Checksums-Sha256:/,/^[^ ]/{/^ /p}' "$dsc")
  [ -n "$orig" ] || return 1
  mkdir -p "$target" || return 1
  tar -xf "$orig" -C "$target" --strip-components=1 || return 1
  echo "windows-deps: $name: the mirror has no Debian diff; built from the upstream tarball" >&2
}

# ---------------------------------------------------------------------------------------------
# The recipes. Each builds from $src in $build and installs into $stage (a DESTDIR), so that the
# files it adds to the prefix are known and can be taken out again when it is rebuilt.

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

# SQLite: the amalgamation is generated natively (it needs tclsh), then compiled into a DLL with
# the options Debian's own build uses, so that both builds behave alike.
build_sqlite3() {
  mkdir -p "$build"
  (cd "$build" && "$src/configure" >/dev/null && make sqlite3.c sqlite3.h >/dev/null)
  local flags=(-O2 -fno-strict-aliasing
    -DSQLITE_SECURE_DELETE -DSQLITE_ENABLE_COLUMN_METADATA
    -DSQLITE_ENABLE_FTS3 -DSQLITE_ENABLE_FTS3_PARENTHESIS
    -DSQLITE_ENABLE_RTREE=1 -DSQLITE_SOUNDEX=1 -DSQLITE_ENABLE_UNLOCK_NOTIFY
    -DSQLITE_OMIT_LOOKASIDE=1 -DSQLITE_ENABLE_DBSTAT_VTAB -DSQLITE_ALLOW_ROWID_IN_VIEW
    -DSQLITE_ENABLE_UPDATE_DELETE_LIMIT=1 -DSQLITE_ENABLE_LOAD_EXTENSION -DSQLITE_ENABLE_JSON1
    -DSQLITE_LIKE_DOESNT_MATCH_BLOBS -DSQLITE_THREADSAFE=1 -DSQLITE_ENABLE_FTS3_TOKENIZER=1
    -DSQLITE_USE_URI=1 -DSQLITE_MAX_SCHEMA_RETRY=25 -DSQLITE_ENABLE_PREUPDATE_HOOK
    -DSQLITE_ENABLE_SESSION -DSQLITE_ENABLE_STMTVTAB -DSQLITE_MAX_VARIABLE_NUMBER=250000
    '-DSQLITE_API=__declspec(dllexport)')
  local out=$stage$prefix
  mkdir -p "$out/bin" "$out/lib/pkgconfig" "$out/include"
  "$cc" "${flags[@]}" -shared "$build/sqlite3.c" -o "$out/bin/libsqlite3-0.dll" \
    -Wl,--out-implib,"$out/lib/libsqlite3.dll.a"
  cp "$build/sqlite3.h" "$src/src/sqlite3ext.h" "$out/include/"
  local version
  version=$(cat "$src/VERSION")
  cat >"$out/lib/pkgconfig/sqlite3.pc" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: SQLite
Description: SQL database engine
Version: $version
Libs: -L\${libdir} -lsqlite3
Cflags: -I\${includedir}
EOF
}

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

# libzip opens files by UTF-8 name on Windows itself (zip_source_file_win32_utf8.c turns the name
# into UTF-16 and uses the wide Win32 calls). zlib is MinGW's, from libz-mingw-w64-dev.
build_libzip() {
  cmake_cross "$src" -DBUILD_SHARED_LIBS=ON -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF \
    -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF -DENABLE_WINDOWS_CRYPTO=OFF -DENABLE_BZIP2=OFF \
    -DENABLE_LZMA=OFF -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF
}

# libxlsxwriter: its own minizip (as on Windows upstream), patched so that on MinGW too every file
# it opens is named in UTF-8 and opened by its wide name: the workbook, images and its temporary
# files (see windows-patches/libxlsxwriter-utf8-names.patch).
build_libxlsxwriter() {
  patch -d "$src" -p1 --quiet <"$patches/libxlsxwriter-utf8-names.patch"
  cmake_cross "$src" -DBUILD_SHARED_LIBS=ON -DUSE_SYSTEM_MINIZIP=OFF -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF
}

# ICU: a cross build needs a native build of the same version for its tools (icupkg, pkgdata,
# genccode). Only what the data step needs is built natively; the data is Debian's prebuilt
# archive, so neither build compiles the locale data from its sources.
build_icu() {
  local common=(--disable-tests --disable-samples --disable-extras --disable-icuio
                --disable-layoutex --disable-icu-config)
  local native=$build/native cross=$build/cross
  mkdir -p "$native" "$cross"
  # Natively only the two tools that repackage the prebuilt data (icupkg, pkgdata) and the
  # libraries they link, compiled without optimisation, and no native data library.
  (cd "$native" && "$src/source/configure" "${common[@]}" --disable-static \
     CC=gcc CXX=g++ CFLAGS="-O0 -g0" CXXFLAGS="-O0 -g0" >/dev/null)
  mkdir -p "$native/lib" "$native/bin"
  make -C "$native" -j "$jobs" all-local >/dev/null
  for part in stubdata common i18n tools/toolutil tools/icupkg tools/pkgdata; do
    make -C "$native/$part" -j "$jobs" >/dev/null
  done
  echo "windows-deps: icu native tools built in $((SECONDS - started)) s"
  (cd "$cross" && "$src/source/configure" "${common[@]}" --disable-static --disable-tools \
     --host=$host --with-cross-build="$native" --prefix="$prefix" \
     CC="$cc" CXX="$cxx" >/dev/null)
  make -C "$cross" -j "$jobs" >/dev/null
  make -C "$cross" install DESTDIR="$stage" >/dev/null
}

# The PDF writer's libraries. Meson builds read a cross file the script writes; pkg-config sees
# only the prefix and MinGW's sysroot (zlib).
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

autotools_cross() {
  mkdir -p "$build"
  (cd "$build" && PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig:$sysroot/lib/pkgconfig" PKG_CONFIG_PATH= \
     "$src/configure" --host=$host --prefix="$prefix" --disable-static --enable-shared \
     CC="$cc" CXX="$cxx" CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib" "$@" >/dev/null)
}

build_libpng1_6() {
  cmake_cross "$src" -DPNG_SHARED=ON -DPNG_STATIC=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DPNG_FRAMEWORK=OFF
}

# FreeType, without the libraries it may use but the book does not need (HarfBuzz, which needs
# FreeType itself, PNG glyphs, Brotli and bzip2 compressed fonts). On Windows it opens a font by
# a name in the ANSI code page; patched to take the UTF-8 name fontconfig and cairo hand it, so
# that the fonts load from a resources folder whose path has Cyrillic letters.
build_freetype() {
  patch -d "$src" -p1 --quiet <"$patches/freetype-utf8-names.patch"
  meson_cross -Dharfbuzz=disabled -Dpng=disabled -Dbrotli=disabled -Dbzip2=disabled \
    -Dzlib=system -Dtests=disabled
}

build_pixman() {
  meson_cross -Dtests=disabled -Dgtk=disabled -Dlibpng=disabled -Dopenmp=disabled
}

# fribidi: its library only (1.0.8 has no switches for its tool and tests).
build_fribidi() {
  sed -i -e "/^subdir('bin')/d" -e "/^subdir('test')/d" "$src/meson.build"
  meson_cross -Ddocs=false
}

build_harfbuzz() {
  meson_cross -Dfreetype=enabled -Dglib=disabled -Dgobject=disabled -Dcairo=disabled \
    -Dchafa=disabled -Dicu=disabled -Dtests=disabled -Dintrospection=disabled -Ddocs=disabled
}

# fontconfig: the program loads its own fonts through a configuration of its own, so neither the
# font cache is built nor the tools.
build_fontconfig() {
  meson_cross -Ddoc=disabled -Dnls=disabled -Dtests=disabled -Dtools=disabled -Dcache-build=disabled
}

build_libffi() {
  autotools_cross --disable-docs --disable-multi-os-directory
  make -C "$build" -j "$jobs" >/dev/null
  make -C "$build" install DESTDIR="$stage" >/dev/null
}

build_pcre2() {
  cmake_cross "$src" -DBUILD_SHARED_LIBS=ON -DBUILD_STATIC_LIBS=OFF -DPCRE2_BUILD_PCRE2GREP=OFF \
    -DPCRE2_BUILD_TESTS=OFF -DPCRE2_SUPPORT_JIT=OFF -DPCRE2_BUILD_PCRE2_16=OFF -DPCRE2_BUILD_PCRE2_32=OFF
}

# GLib needs a libintl; nothing the program shows comes from GLib's translations and none are
# shipped, so the one it gets (windows-intl/) answers every message with itself, as gettext's
# own does when no catalogue is installed. iconv is GLib's own win_iconv on Windows.
build_glib2_0() {
  local intl=$build/intl
  mkdir -p "$intl" "$stage$prefix/lib" "$stage$prefix/include"
  "$cc" -O2 -c "$here/windows-intl/libintl.c" -I"$here/windows-intl" -o "$intl/libintl.o"
  $host-ar rcs "$stage$prefix/lib/libintl.a" "$intl/libintl.o"
  cp "$here/windows-intl/libintl.h" "$stage$prefix/include/"
  cp -a "$stage$prefix/." "$prefix/"
  sed -i -e "/^subdir('fuzzing')/d" "$src/meson.build"
  meson_cross -Dtests=false -Dinstalled_tests=false -Dnls=disabled -Dman=false -Dgtk_doc=false \
    -Dlibmount=disabled -Dselinux=disabled -Dxattr=false -Dsysprof=disabled -Dlibelf=disabled \
    -Ddtrace=false -Dsystemtap=false
}

# cairo 1.16 builds with autotools: only its library (src/), with the image, PNG, PDF and
# FreeType/fontconfig parts; no X, no PostScript or SVG, no tools or tests.
# Debian's patches touch configure.ac and Makefile.am (maintainer mode, Linux symbol export and a
# check for FT_Done_MM_Var); instead of running autotools again, the generated files are marked
# current and the check's answer is given: this FreeType has FT_Done_MM_Var. Before it opens a
# font file, cairo checks it with the narrow access(), which on Windows reads the UTF-8 name in
# the ANSI code page; patched to check the wide name.
build_cairo() {
  patch -d "$src" -p1 --quiet <"$patches/cairo-utf8-font-names.patch"
  # Its warning flags turn on _FORTIFY_SOURCE, whose checks MinGW has only in libssp-0.dll.
  sed -i 's/-Wp,-D_FORTIFY_SOURCE=2//' "$src/configure"
  find "$src" \( -name aclocal.m4 -o -name configure -o -name Makefile.in -o -name config.h.in \) \
    -exec touch -d "@$(($(date +%s) + 2))" {} +
  autotools_cross CFLAGS="-O2 -DHAVE_FT_DONE_MM_VAR=1" --disable-xlib --disable-xlib-xrender --disable-xcb --disable-quartz \
    --enable-win32 --enable-ft --enable-fc --enable-png --enable-pdf --disable-ps --disable-svg \
    --disable-script --disable-interpreter --disable-trace --disable-gobject --disable-gtk-doc \
    --disable-valgrind --disable-symbol-lookup --disable-full-testing
  make -C "$build/src" -j "$jobs" >/dev/null
  make -C "$build/src" install DESTDIR="$stage" >/dev/null
  make -C "$build" install-pkgconfigDATA DESTDIR="$stage" >/dev/null 2>&1 || true
}

# pango: its library only (the tests, examples and tools are left out of its meson build).
build_pango1_0() {
  sed -i -e "/^subdir('utils')/d" -e "/^subdir('examples')/d" -e "/^subdir('tests')/d" \
    -e "/^subdir('tools')/d" "$src/meson.build"
  meson_cross -Dgtk_doc=false -Dintrospection=disabled -Dinstall-tests=false -Dfontconfig=enabled \
    -Dsysprof=disabled -Dlibthai=disabled -Dcairo=enabled -Dxft=disabled -Dfreetype=enabled
}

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

build_googletest() {
  cmake_cross "$src" -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON -DBUILD_SHARED_LIBS=OFF
}

# The two header-only libraries come from their source packages too, so that the prefix is
# complete on its own and the Windows build never looks into the build machine's /usr/include.
build_cli11() {
  cmake_cross "$src" -DCLI11_BUILD_TESTS=OFF -DCLI11_BUILD_EXAMPLES=OFF -DCLI11_BUILD_DOCS=OFF \
    -DCLI11_INSTALL=ON -DCLI11_SINGLE_FILE=OFF
}

build_nlohmann_json3() {
  cmake_cross "$src" -DJSON_BuildTests=OFF -DJSON_Install=ON
}

# ---------------------------------------------------------------------------------------------
# Each library's key: its source version, its recipe, the patches it applies and the versions of
# the MinGW-w64 packages it is built with.
toolchain_id=$(dpkg-query -W -f='${Package} ${Version}\n' g++-mingw-w64-x86-64-posix \
  gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev libz-mingw-w64-dev)

key_of() {
  local name=$1 version=$2 recipe=build_${1//[-.]/_}
  {
    echo "$name $version"
    echo "$toolchain_id"
    declare -f "$recipe"
    for helper in cmake_cross meson_cross autotools_cross; do
      if declare -f "$recipe" | grep -q "$helper"; then declare -f "$helper"; fi
    done
    if compgen -G "$patches/$name-*.patch" >/dev/null; then cat "$patches/$name"-*.patch; fi
    if [ "$name" = glib2.0 ]; then cat "$here"/windows-intl/*; fi
  } | sha256sum | cut -d' ' -f1
}

# Takes the files a library put in the prefix out again.
remove_installed() {
  local list=$cache/stamps/$1.files
  [ -f "$list" ] || return 0
  while IFS= read -r file; do rm -f "$prefix/$file"; done <"$list"
  rm -f "$list"
}

build_package() {
  local name=$1 version key stamp=$cache/stamps/$1
  version=$(source_version "$name")
  if [ -z "$version" ]; then
    echo "windows-deps: no source package $name in the package lists" >&2
    return 1
  fi
  key=$(key_of "$name" "$version")
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$version $key" ]; then return 0; fi

  local started=$SECONDS status
  local work=$cache/work/$name
  src=$work/src build=$work/build stage=$work/stage
  rm -f "$stamp"
  remove_installed "$name"
  rm -rf "$work"
  status=0
  fetch_source "$name" "$version" "$src" || status=$?
  if [ "$status" -eq 2 ]; then
    version=$(source_version "$name")
    key=$(key_of "$name" "$version")
    fetch_source "$name" "$version" "$src"
  elif [ "$status" -ne 0 ]; then
    return 1
  fi
  echo "windows-deps: building $name $version" >&2
  # The build's output goes to a log, shown in part when the build fails.
  set +e
  (set -e; "build_${name//[-.]/_}") >"$work/log" 2>&1
  status=$?
  set -e
  if [ "$status" -ne 0 ]; then
    tail -n 40 "$work/log" >&2
    echo "windows-deps: building $name failed; its log: $work/log" >&2
    return 1
  fi
  grep '^windows-deps:' "$work/log" >&2 || true
  # Into the prefix, remembering what was added.
  (cd "$stage$prefix" && find . \( -type f -o -type l \) -printf '%P\n') >"$stamp.files"
  cp -a "$stage$prefix/." "$prefix/"
  rm -rf "$work"
  echo "$version $key" >"$stamp"
  echo "windows-deps: $name $version built in $((SECONDS - started)) s" >&2
}

for name in sqlite3 expat libzip libxlsxwriter icu googletest cli11 nlohmann-json3 \
    libpng1.6 freetype pixman fribidi harfbuzz fontconfig libffi pcre2 glib2.0 cairo pango1.0 qt6-base; do
  build_package "$name"
done
echo "$prefix"
