# libzip opens files by UTF-8 name on Windows itself (zip_source_file_win32_utf8.c turns the name
# into UTF-16 and uses the wide Win32 calls). zlib is MinGW's, from libz-mingw-w64-dev.
build_libzip() {
  cmake_cross "$src" -DBUILD_SHARED_LIBS=ON -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF \
    -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF -DENABLE_WINDOWS_CRYPTO=OFF -DENABLE_BZIP2=OFF \
    -DENABLE_LZMA=OFF -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF
}
