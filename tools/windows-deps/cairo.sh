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
