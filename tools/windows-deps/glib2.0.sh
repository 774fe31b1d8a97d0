# GLib needs a libintl; nothing the program shows comes from GLib's translations and none are
# shipped, so the one it gets (windows-intl/) answers every message with itself, as gettext's
# own does when no catalogue is installed. iconv is GLib's own win_iconv on Windows.
build_glib2_0() {
  local intl=$build/intl
  mkdir -p "$intl" "$stage$prefix/lib" "$stage$prefix/include"
  "$cc" -O2 -c "$here/windows-intl/libintl.c" -I"$here/windows-intl" -o "$intl/libintl.o"
  $host-ar rcs "$stage$prefix/lib/libintl.a" "$intl/libintl.o"
  cp "$here/windows-intl/libintl.h" "$stage$prefix/include/"
  cp -a "$stage$prefix/." "$prefix/"
  sed -i -e "/^subdir('fuzzing')/d" "$src/meson.build"
  meson_cross -Dtests=false -Dinstalled_tests=false -Dnls=disabled -Dman=false -Dgtk_doc=false \
    -Dlibmount=disabled -Dselinux=disabled -Dxattr=false -Dsysprof=disabled -Dlibelf=disabled \
    -Ddtrace=false -Dsystemtap=false
}

inputs_glib2_0() {
  cat "$here"/windows-intl/*
}
