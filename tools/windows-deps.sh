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
  local name=$1 version=$2 recipe=build_${1//-/_}
  {
    echo "$name $version"
    echo "$toolchain_id"
    declare -f "$recipe"
    if declare -f "$recipe" | grep -q cmake_cross; then declare -f cmake_cross; fi
    if [ "$name" = libxlsxwriter ]; then cat "$patches"/libxlsxwriter-*.patch; fi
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
  (set -e; "build_${name//-/_}") >"$work/log" 2>&1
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

for name in sqlite3 expat libzip libxlsxwriter icu googletest cli11 nlohmann-json3; do
  build_package "$name"
done
echo "$prefix"
