# Sourced by the command-line tests: `expect STATUS PATTERN -- command...` runs
# the command and counts a failure (in $failures) unless it ends with the
# status and its output (both streams) holds the pattern. `expect_alone` also
# wants that line to be the whole output.
failures=0
expect() {
    local want=$1 pattern=$2
    shift 3
    local out status
    out=$("$@" 2>&1)
    status=$?
    if [ "$status" -ne "$want" ] || ! grep -q -- "$pattern" <<<"$out"; then
        echo "FAILED: $* -> status $status (want $want), output:"
        echo "$out" | head -5
        failures=$((failures + 1))
    fi
}
expect_alone() {
    local want=$1 pattern=$2
    shift 3
    local out status
    out=$("$@" 2>&1)
    status=$?
    if [ "$status" -ne "$want" ] || [ "$(wc -l <<<"$out")" -ne 1 ] || ! grep -q -- "$pattern" <<<"$out"; then
        echo "FAILED: $* -> status $status (want $want, one line), output:"
        echo "$out" | head -5
        failures=$((failures + 1))
    fi
}
