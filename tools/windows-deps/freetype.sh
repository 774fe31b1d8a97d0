# FreeType, without the libraries it may use but the book does not need (HarfBuzz, which needs
# FreeType itself, PNG glyphs, Brotli and bzip2 compressed fonts). On Windows it opens a font by
# a name in the ANSI code page; patched to take the UTF-8 name fontconfig and cairo hand it, so
# that the fonts load from a resources folder whose path has Cyrillic letters.
build_freetype() {
  patch -d "$src" -p1 --quiet <"$patches/freetype-utf8-names.patch"
  meson_cross -Dharfbuzz=disabled -Dpng=disabled -Dbrotli=disabled -Dbzip2=disabled \
    -Dzlib=system -Dtests=disabled
}
