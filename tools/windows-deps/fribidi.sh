# fribidi: its library only (1.0.8 has no switches for its tool and tests).
build_fribidi() {
  sed -i -e "/^subdir('bin')/d" -e "/^subdir('test')/d" "$src/meson.build"
  meson_cross -Ddocs=false
}
