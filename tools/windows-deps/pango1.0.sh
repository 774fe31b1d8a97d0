# pango: its library only (the tests, examples and tools are left out of its meson build).
build_pango1_0() {
  sed -i -e "/^subdir('utils')/d" -e "/^subdir('examples')/d" -e "/^subdir('tests')/d" \
    -e "/^subdir('tools')/d" "$src/meson.build"
  meson_cross -Dgtk_doc=false -Dintrospection=disabled -Dinstall-tests=false -Dfontconfig=enabled \
    -Dsysprof=disabled -Dlibthai=disabled -Dcairo=enabled -Dxft=disabled -Dfreetype=enabled
}
