# fontconfig: the program loads its own fonts through a configuration of its own, so neither the
# font cache is built nor the tools.
build_fontconfig() {
  meson_cross -Ddoc=disabled -Dnls=disabled -Dtests=disabled -Dtools=disabled -Dcache-build=disabled
}
