# Installs the Debian packages the build needs when they are missing.
# Sourced by scripts/play and scripts/test.

vt3_need_packages() {
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "vt3: installing ${missing[*]}" >&2
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || { echo "vt3: need root or sudo to install ${missing[*]}" >&2; return 1; }
        sudo=(sudo)
    fi
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

# What building the game needs: a compiler, CMake, SDL2, and the packages
# whose code page 437 fonts are converted at build time.
VT3_BUILD_PACKAGES=(g++ make cmake pkgconf zlib1g-dev libsdl2-dev console-data)
VT3_TEST_PACKAGES=(googletest libgtest-dev clang-format xvfb xdotool imagemagick)
# What building the Debian package needs (dpkg-shlibdeps, and file, with
# which CPack finds the programs), and what checks it.
VT3_PACKAGE_PACKAGES=(dpkg-dev file)
VT3_PACKAGE_CHECK_PACKAGES=(appstream desktop-file-utils man-db lintian)
# The browser page: Debian's emscripten (its compiler, libraries and node),
# terser and clean-css, which minify the page's own scripts and style, and
# for its tests Debian's Chromium (npm comes with node, or from Debian; the
# Closure compiler for emscripten's runtime comes from npm, cmake/closure).
VT3_WEB_PACKAGES=(g++ make cmake pkgconf zlib1g-dev console-data emscripten node-terser node-clean-css)
VT3_BROWSER_TEST_PACKAGES=(chromium)

# The npm packages of a folder's lockfile, installed in that folder (again
# only when the lockfile changed).
vt3_need_npm_lockfile() {
    local dir="$1"
    command -v npm >/dev/null || vt3_need_packages npm
    if ! cmp -s "$dir/package-lock.json" "$dir/node_modules/.vt3-installed"; then
        (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error)
        cp "$dir/package-lock.json" "$dir/node_modules/.vt3-installed"
    fi
}
# Chromium, and the browser driver of tests/web from its lockfile.
vt3_need_browser_driver() {
    vt3_need_packages "${VT3_BROWSER_TEST_PACKAGES[@]}"
    vt3_need_npm_lockfile "$1"
}
# What fuzzing needs: clang with its libFuzzer and sanitizer run-times.
VT3_FUZZ_PACKAGES=(clang libclang-rt-dev)
# What the soak needs: GNU time for the peak memory of each run.
VT3_SOAK_PACKAGES=(time)
