# Sourced by the start-up benchmarks: Xvfb with openbox on a display of its
# own. start_x_session [PID...] sets display, xvfb and wm, ends them and the
# given processes when the script exits, and returns once openbox manages
# the display.
start_x_session() {
    local read_end
    read_end=$(mktemp -u)
    mkfifo "$read_end"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$read_end" 2>/dev/null &
    xvfb=$!
    display=:$(head -n 1 "$read_end")
    rm -f "$read_end"
    DISPLAY=$display openbox >/dev/null 2>&1 &
    wm=$!
    # shellcheck disable=SC2064 # the processes are known now
    trap "kill $wm $xvfb $* 2>/dev/null || true" EXIT
    until DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do sleep 0.1; done
}
