#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the window tests
# (under an Xvfb server started here) and the checks of the programs as they
# ship, then the unit and window tests and the fuzz targets built with
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

# Each step's time, printed as it ends and again as a table at the end: the
# time it took, and the processor time its programs used (user and system,
# all cores), which another load on the machine changes less.
timings=()
cpu_file=$(mktemp)
# Sets cpu_now to the processor time, in seconds, of the programs this shell
# has waited for. `times` runs in this shell: a subshell would not see them.
children_cpu() {
    times >"$cpu_file"
    cpu_now=$(awk 'NR == 2 { for (i = 1; i <= 2; i++) { split($i, t, "m"); s += t[1] * 60 + t[2] }
                             printf "%d", s }' "$cpu_file")
}
step() {
    local name=$1 start=$SECONDS cpu_start
    shift
    children_cpu
    cpu_start=$cpu_now
    echo "== $name"
    local result=0
    "$@" || result=$?
    children_cpu
    local took=$((SECONDS - start)) cpu=$((cpu_now - cpu_start))
    timings+=("| $name | $took s | $cpu s |")
    echo "   ($name: $took s, processor $cpu s)"
    return $result
}
print_timings() {
    echo "== time per step"
    echo "| step | time | processor time |"
    echo "|---|---|---|"
    printf '%s\n' "${timings[@]}"
}

xvfb_pid=""  # the tests' X server
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -f "$cpu_file"
}
trap cleanup EXIT

step "packages" "$root/scripts/setup.sh"

step "formatting" bash -c 'cd "$1" && clang-format --dry-run -Werror $(git ls-files "*.cpp" "*.h")' \
    _ "$root"

# The game as it ships (as play.sh and package.sh build it): optimised, no
# debug information, which also makes this build the quicker. The unit test
# programs are built and run once, in the sanitizer build, where they are
# checked the more; this build runs the tests of the programs as they ship.
step "build" "$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=Release \
    -DGLORBLE_UNIT_TESTS=OFF
# The sanitizer build uses the data the first one generated.
# Linked with lld: the sanitizers make each program large, and the default
# linker took three times as long over it.
step "build with sanitizers (clang)" "$root/scripts/build.sh" "$root/build-asan" \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld \
    -DGLORBLE_SANITIZE=ON \
    -DGLORBLE_FUZZ=ON -DGLORBLE_BENCH=OFF -DGLORBLE_PREBUILT_DATA="$root/build/data"

# A private X server for the window tests; no sound card: OpenAL's null driver.
# The first display number that no other X server holds.
n=90
while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
display=":$n"
# -noreset: an X server that resets when its last client leaves refuses new
# clients meanwhile, and the tests come and go all the time.
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X${display#:}" ] && break
    sleep 0.1
done
export DISPLAY=$display
export ALSOFT_DRIVERS=null
# Mesa's software renderer draws in the calling thread: its helper threads only
# add hand-overs on a machine whose cores the tests already keep busy.
export LP_NUM_THREADS=0
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

status=0
step "tests" ctest --test-dir "$root/build" --output-on-failure --no-tests=error -j2 || status=1
step "tests with sanitizers" ctest --test-dir "$root/build-asan" --output-on-failure \
    --no-tests=error -j2 || status=1
print_timings
exit $status
