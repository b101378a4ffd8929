#!/usr/bin/env bash
# Checks an executable's hardening from its ELF headers: PIE, full RELRO with
# immediate binding, stack protector, fortified libc calls.
set -euo pipefail
program=$1
failures=0
check() {
    local what=$1; shift
    if "$@" >/dev/null; then echo "ok: $what"; else echo "MISSING: $what"; failures=$((failures + 1)); fi
}
check "position-independent executable" grep -q 'Type:.*DYN' <(readelf -h "$program")
check "RELRO segment" grep -q 'GNU_RELRO' <(readelf -lW "$program")
check "immediate binding (BIND_NOW)" grep -Eq 'BIND_NOW|FLAGS_1.*NOW' <(readelf -dW "$program")
check "stack protector" grep -q '__stack_chk_fail' <(readelf --dyn-syms -W "$program")
# __stack_chk_fail comes from the stack protector; a fortified call is any other __*_chk.
check "fortified libc calls" grep -Eq '__(mem|str|stp|v?f?s?n?printf|read|fgets|realpath|longjmp)[a-z]*_chk' \
    <(readelf --dyn-syms -W "$program")
exit $((failures > 0))
