# libffi, which GLib's GObject needs.
build_libffi() {
  autotools_cross --disable-docs --disable-multi-os-directory
  make -C "$build" -j "$jobs" >/dev/null
  make -C "$build" install DESTDIR="$stage" >/dev/null
}
