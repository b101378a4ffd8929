#!/bin/bash
# Kate as the editor, in Xvfb, with the settings of docs/editors.md: the
# server started as Kate asks, Ctrl+. ("Quick Fix") on a word after an
# apostrophe sign and an emoji, Alt+Return ("Code Action") on the next line
# and its "ignore", by xdotool's keystrokes; then the file is saved and read
# back, and the ignore list looked at. The server runs behind a wrapper that
# keeps a copy of what goes in and out, so that each step waits for the
# message it causes (bounded by a timeout), not for the clock.
# Usage: kate_test.sh LUMVARDA_LOOKUP
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
home=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$home"
}
trap cleanup EXIT
export HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache
export XDG_RUNTIME_DIR=$home/run
mkdir -p "$home/run" "$home/config/kate/lspclient" "$home/text" && chmod 700 "$home/run"
printf '#!/bin/bash\ntee -a %q/in.log | %q "$@" | tee -a %q/out.log\n' "$home" "$(realpath "$1")" "$home" > "$home/server"
chmod +x "$home/server"
touch "$home/in.log" "$home/out.log"
printf '[Kate Plugins]\nlspclientplugin=true\n' > "$home/config/katerc"
# The settings of the docs, as printed, with the server's path.
sed -n '/^## Kate/,/^## /p' "$here/../../docs/editors.md" | sed -n '/^```json$/,/^```$/p' | sed '1d;$d' \
    | sed "s|/usr/bin/lumvarda-lookup|$home/server|g" > "$home/config/kate/lspclient/settings.json"
grep -q "$home/server" "$home/config/kate/lspclient/settings.json"
printf 'Ko\xCA\xBBrdim \xF0\x9F\x98\x80 xavasni.\nhat yozdim\n' > "$home/text/matn.txt"

fail() { echo "kate_test: $*"; exit 1; }
# Waits until the file $1 holds $3 lines matching $2 (each message of the
# server is on a line of its own after its header).
wait_log() {
    timeout 30 grep -q -m "$3" -- "$2" <(tail -F -n +1 "$1" 2>/dev/null) || fail "no $2 (${3}th) in $(basename "$1")"
}

# The first window whose name matches $1, when there is one: xdotool's search
# fails when a window goes as it looks at it (a menu closing), and is asked again.
window_named() {
    for _ in 1 2 3 4 5; do
        timeout 30 xdotool search --sync --name "$1" 2> /dev/null | head -1 | grep . && return
    done
    return 1
}

mkfifo "$home/display"
Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3> "$home/display" 2> /dev/null &
pids+=($!)
read -r -t 30 display < "$home/display" || fail "Xvfb did not start"
export DISPLAY=:$display
openbox > /dev/null 2>&1 &
pids+=($!)
dbus-run-session -- kate -n "$home/text/matn.txt" > "$home/kate.log" 2>&1 &
pids+=($!)

asked=$(window_named 'LSP server start requested') || fail "Kate did not ask to start the server"
xdotool windowactivate --sync "$asked" key Return
wait_log "$home/out.log" 'publishDiagnostics' 1
window=$(window_named '^matn\.txt') || fail "no window of Kate"
xdotool windowactivate --sync "$window"

# Ctrl+. inside the word after the emoji: that word fixed, nothing ignored.
xdotool key End Left Left Left ctrl+period
wait_log "$home/in.log" 'textDocument/didChange' 1
wait_log "$home/out.log" 'publishDiagnostics' 2
[[ ! -e $home/config/lumvarda/ignore ]] || fail "the quick fix ignored: $(cat "$home/config/lumvarda/ignore")"

# Alt+Return on the next line: the writer picks "ignore hat", the second entry.
xdotool key Down Home alt+Return
wait_log "$home/out.log" 'refactor.ignore' 1
xdotool key Down Down Return
wait_log "$home/in.log" 'workspace/executeCommand' 1
wait_log "$home/out.log" 'publishDiagnostics' 3
[[ $(cat "$home/config/lumvarda/ignore") == hat ]] || fail "the ignore list: $(cat "$home/config/lumvarda/ignore")"

xdotool key ctrl+s  # saved as a new file renamed over the old, which tail -F follows
wait_log "$home/text/matn.txt" 'havasni' 1
expected=$'Ko\xCA\xBBrdim \xF0\x9F\x98\x80 havasni.\nhat yozdim'
[[ $(cat "$home/text/matn.txt") == "$expected" ]] || fail "the file: $(cat "$home/text/matn.txt")"
echo "kate_test: passed"
