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
