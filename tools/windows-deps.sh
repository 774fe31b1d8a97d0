#!/usr/bin/env bash
# Cross-builds the libraries the Windows programs need (x86_64-w64-mingw32, POSIX threads) from
# Debian's source packages into a cache outside the work tree:
#   ${LEDVORA_WINDOWS_CACHE:-$HOME/.cache/ledvora-windows}/prefix
# Each library is rebuilt only when its source package's version or its recipe (or a helper the
# recipe uses, a patch it applies, or the compiler) changes; a second run costs seconds.
# Prints the prefix as its last line. Needs network only when something is (re)built.
#
# One file per library holds its recipe: windows-deps/<source package>.sh defines
# build_<source package, with - and . as _>, and may define inputs_<same> to print the files
# besides its patches that its build reads. Their shared steps are in windows-deps/helpers.sh.
# A library is added with its file and its name in the list at the end, in the order of
# building: each library after those it needs.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=${LEDVORA_WINDOWS_CACHE:-$HOME/.cache/ledvora-windows}
prefix=$cache/prefix
host=x86_64-w64-mingw32
jobs=${LEDVORA_JOBS:-$(nproc)}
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
# The recipes, each building from $src in $build and installing into $stage (a DESTDIR), so
# that the files it adds to the prefix are known and can be taken out again when it is rebuilt.
libraries=(sqlite3 expat libzip libxlsxwriter icu googletest cli11 nlohmann-json3
  libpng1.6 freetype pixman fribidi harfbuzz fontconfig libffi pcre2 glib2.0 cairo pango1.0 qt6-base)

source "$here/windows-deps/helpers.sh"
# In the order they are defined, which is the order of their text in a key.
mapfile -t helpers < <(sed -n 's/^\([a-z_][a-z0-9_]*\)() {$/\1/p' "$here/windows-deps/helpers.sh")
for name in "${libraries[@]}"; do
  source "$here/windows-deps/$name.sh"
done

# ---------------------------------------------------------------------------------------------
# Each library's key: its source version, its recipe and the helpers it uses, the patches and
# other files it reads, and the versions of the MinGW-w64 packages it is built with.
toolchain_id=$(dpkg-query -W -f='${Package} ${Version}\n' g++-mingw-w64-x86-64-posix \
  gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev libz-mingw-w64-dev)

key_of() {
  local name=$1 version=$2 recipe=build_${1//[-.]/_} inputs=inputs_${1//[-.]/_}
  {
    echo "$name $version"
    echo "$toolchain_id"
    declare -f "$recipe"
    for helper in "${helpers[@]}"; do
      if declare -f "$recipe" | grep -q "$helper"; then declare -f "$helper"; fi
    done
    if compgen -G "$patches/$name-*.patch" >/dev/null; then cat "$patches/$name"-*.patch; fi
    if declare -F "$inputs" >/dev/null; then "$inputs"; fi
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

for name in "${libraries[@]}"; do
  build_package "$name"
done
echo "$prefix"
