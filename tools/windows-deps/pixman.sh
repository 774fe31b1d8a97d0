# pixman, cairo's pixel library, without its tests and demos.
build_pixman() {
  meson_cross -Dtests=disabled -Dgtk=disabled -Dlibpng=disabled -Dopenmp=disabled
}
