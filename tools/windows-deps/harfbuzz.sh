# HarfBuzz for pango, on FreeType alone: no GLib, cairo, ICU or tools.
build_harfbuzz() {
  meson_cross -Dfreetype=enabled -Dglib=disabled -Dgobject=disabled -Dcairo=disabled \
    -Dchafa=disabled -Dicu=disabled -Dtests=disabled -Dintrospection=disabled -Ddocs=disabled
}
