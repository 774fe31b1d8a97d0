# Header-only, from its source package for the same reason as CLI11 (cli11.sh).
build_nlohmann_json3() {
  cmake_cross "$src" -DJSON_BuildTests=OFF -DJSON_Install=ON
}
