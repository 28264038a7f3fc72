# Shared by the packaging tests: a private scratch folder, removed on any exit, a staged
# install, and a message for a step that fails without one of its own.
set -Eeuo pipefail
unexpected_failure() { echo "FAIL: ${BASH_SOURCE[1]##*/} line $1: '$BASH_COMMAND' failed" >&2; }
trap 'unexpected_failure $LINENO' ERR

app_id=${TUNEWELL_APP_ID:?is set by ctest, from CMake}

scratch="$(mktemp -d "${TMPDIR:-/tmp}/tunewell-packaging.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Installs the build into $scratch/stage as a package manager would, under /usr.
stage_install() {
    local build="$1"
    DESTDIR="$scratch/stage" "${CMAKE_COMMAND:-cmake}" --install "$build" --prefix /usr >"$scratch/install.log" \
        || { cat "$scratch/install.log" >&2; fail "cmake --install failed"; }
    stage="$scratch/stage/usr"
}
