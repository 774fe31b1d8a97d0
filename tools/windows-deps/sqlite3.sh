# SQLite: the amalgamation is generated natively (it needs tclsh), then compiled into a DLL with
# the options Debian's own build uses, so that both builds behave alike.
build_sqlite3() {
  mkdir -p "$build"
  (cd "$build" && "$src/configure" >/dev/null && make sqlite3.c sqlite3.h >/dev/null)
  local flags=(-O2 -fno-strict-aliasing
    -DSQLITE_SECURE_DELETE -DSQLITE_ENABLE_COLUMN_METADATA
    -DSQLITE_ENABLE_FTS3 -DSQLITE_ENABLE_FTS3_PARENTHESIS
    -DSQLITE_ENABLE_RTREE=1 -DSQLITE_SOUNDEX=1 -DSQLITE_ENABLE_UNLOCK_NOTIFY
    -DSQLITE_OMIT_LOOKASIDE=1 -DSQLITE_ENABLE_DBSTAT_VTAB -DSQLITE_ALLOW_ROWID_IN_VIEW
    -DSQLITE_ENABLE_UPDATE_DELETE_LIMIT=1 -DSQLITE_ENABLE_LOAD_EXTENSION -DSQLITE_ENABLE_JSON1
    -DSQLITE_LIKE_DOESNT_MATCH_BLOBS -DSQLITE_THREADSAFE=1 -DSQLITE_ENABLE_FTS3_TOKENIZER=1
    -DSQLITE_USE_URI=1 -DSQLITE_MAX_SCHEMA_RETRY=25 -DSQLITE_ENABLE_PREUPDATE_HOOK
    -DSQLITE_ENABLE_SESSION -DSQLITE_ENABLE_STMTVTAB -DSQLITE_MAX_VARIABLE_NUMBER=250000
    '-DSQLITE_API=__declspec(dllexport)')
  local out=$stage$prefix
  mkdir -p "$out/bin" "$out/lib/pkgconfig" "$out/include"
  "$cc" "${flags[@]}" -shared "$build/sqlite3.c" -o "$out/bin/libsqlite3-0.dll" \
    -Wl,--out-implib,"$out/lib/libsqlite3.dll.a"
  cp "$build/sqlite3.h" "$src/src/sqlite3ext.h" "$out/include/"
  local version
  version=$(cat "$src/VERSION")
  cat >"$out/lib/pkgconfig/sqlite3.pc" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: SQLite
Description: SQL database engine
Version: $version
Libs: -L\${libdir} -lsqlite3
Cflags: -I\${includedir}
EOF
}
