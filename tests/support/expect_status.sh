# Sourced by the command-line tests: `expect STATUS PATTERN -- command...` runs
# the command and counts a failure (in $failures) unless it ends with the
# status and its output (both streams) holds the pattern. `expect_alone` also
# wants that line to be the whole output.
failures=0
expect_output() {  # expect_output LINES STATUS PATTERN -- command...; LINES 0: any
    local lines=$1 want=$2 pattern=$3
    shift 4
    local out status
    out=$("$@" 2>&1)
    status=$?
    if [ "$status" -ne "$want" ] || ! grep -q -- "$pattern" <<<"$out" ||
        { [ "$lines" -ne 0 ] && [ "$(wc -l <<<"$out")" -ne "$lines" ]; }; then
        echo "FAILED: $* -> status $status (want $want), output:"
        echo "$out" | head -5
        failures=$((failures + 1))
    fi
}
expect() { expect_output 0 "$@"; }
expect_alone() { expect_output 1 "$@"; }
