# Shared by scripts/run, scripts/test and scripts/bench: installs the Debian
# packages the build needs when any is missing.
BOWSIEGE_PACKAGES=(
  cmake ninja-build g++ pkg-config git
  libsdl2-dev libepoxy-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
  libbullet-dev libglm-dev nlohmann-json3-dev libcli11-dev libstb-dev
  libsqlite3-dev fonts-dejavu-core
  libgtest-dev libgmock-dev googletest libbenchmark-dev lld
)

bowsiege_missing_packages() {
  local missing=()
  for p in "${BOWSIEGE_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
      missing+=("$p")
    fi
  done
  echo "${missing[@]}"
}

bowsiege_install_packages() {
  local missing
  missing=$(bowsiege_missing_packages)
  [ -z "$missing" ] && return 0
  echo "Installing missing packages: $missing" >&2
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
      sudo="sudo"
    else
      echo "Cannot install packages (not root and no sudo). Run:" >&2
      echo "  sudo apt-get update && sudo apt-get install -y $missing" >&2
      exit 1
    fi
  fi
  $sudo apt-get update -q >&2 && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q $missing >&2 || {
    echo "Package installation failed. Run:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y $missing" >&2
    exit 1
  }
}

# bowsiege_build PRESET [TARGET...]
bowsiege_build() {
  local preset=$1
  shift
  local targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  cmake --preset "$preset" >/dev/null && cmake --build --preset "$preset" "${targets[@]}"
}
