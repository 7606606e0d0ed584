# Shared by scripts/run and scripts/test: install what the build needs,
# configure once, build incrementally.  Sourced, not run.
set -euo pipefail

LMX_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
LMX_PACKAGES=(cmake g++ make pkg-config diffutils libgtest-dev libgmock-dev
              qt6-base-dev qt6-base-dev-tools libgl-dev)
# Parallel jobs: LMX_JOBS when set (a shared machine), else every core.
LMX_JOBS=${LMX_JOBS:-$(nproc 2>/dev/null || echo 2)}
# The options of build/, the same for scripts/run and scripts/test, so that
# running one after the other never rebuilds everything.
LMX_BUILD_OPTIONS=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DLMX_WERROR=ON)

lmx_missing_packages() {
    local missing=() p
    for p in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$p")
        fi
    done
    echo "${missing[@]:-}"
}

# lmx_ensure_packages [extra packages...]: installs what is missing when
# root, otherwise prints the exact line to run and fails.
lmx_ensure_packages() {
    local missing
    missing=$(lmx_missing_packages "${LMX_PACKAGES[@]}" "$@")
    [ -z "$missing" ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing: $missing" >&2
        export DEBIAN_FRONTEND=noninteractive
        apt-get update
        # shellcheck disable=SC2086
        apt-get install -y --no-install-recommends $missing
    else
        echo "These Debian packages are missing. Install them with:" >&2
        echo "  sudo apt-get update && sudo apt-get install -y $missing" >&2
        return 1
    fi
}

# lmx_build DIR [cmake options...]: configures DIR on first use (or when the
# options change) and builds it incrementally.
lmx_build() {
    local dir=$1
    shift
    local stamp="$dir/.lmx-options" options="$*"
    if [ ! -f "$dir/CMakeCache.txt" ] || [ "$(cat "$stamp" 2>/dev/null)" != "$options" ]; then
        cmake -S "$LMX_ROOT" -B "$dir" "$@"
        echo "$options" >"$stamp"
    fi
    cmake --build "$dir" -j "$LMX_JOBS"
}
