# Sourced by scripts/play, scripts/test and scripts/fuzz: the CMake generator to use (Ninja when it is installed,
# else CMake's default, make) and a way to start a build folder afresh when it was made with the other one (CMake
# refuses to switch generators in place).
generator=()
if command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi

# fresh_if_other_generator DIR: removes DIR when its cache names another generator than the one chosen above.
fresh_if_other_generator() {
  local dir="$1" wanted="Unix Makefiles"
  ((${#generator[@]})) && wanted="Ninja"
  if [[ -f "$dir/CMakeCache.txt" ]] && ! grep -qx "CMAKE_GENERATOR:INTERNAL=$wanted" "$dir/CMakeCache.txt"; then
    rm -rf "$dir"
  fi
}
