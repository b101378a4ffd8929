#!/bin/bash
# Vim with ALE as the editor, in tmux, with the settings of docs/editors.md
# as printed there: the diagnostics of an Uzbek line (an apostrophe sign and
# an emoji before the word) and of Markdown, and :ALECodeAction's fix of the
# word under the cursor, answered as a writer answers its prompt. Each step
# waits for Vim's own event (a tmux channel), bounded by a timeout.
# Usage: ale_test.sh LUMVARDA_LOOKUP
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
home=$(mktemp -d)
export TMUX_SOCKET=$home/tmux
trap 'tmux -S "$TMUX_SOCKET" kill-server 2>/dev/null || true; rm -rf "$home"' EXIT
export HOME=$home XDG_CONFIG_HOME=$home/config SHOWN_FILE=$home/shown
mkdir -p "$home/bin" "$home/text"
ln -s "$(realpath "$1")" "$home/bin/lumvarda-lookup"
export PATH=$home/bin:$PATH
printf 'Ko\xCA\xBBrdim \xF0\x9F\x98\x80 xavasni.\nhat yozdim\n' > "$home/text/matn.txt"
printf '# Sarlavha\n\n```\nhat\n```\n\nxavas bor\n' > "$home/text/hujjat.md"

# The block of the docs, as printed.
sed -n '/^## Vim with ALE/,/^## /p' "$here/../../docs/editors.md" | sed -n '/^```vim$/,/^```$/p' | sed '1d;$d' \
    > "$home/.vimrc"
grep -q 'ale#linter#Define' "$home/.vimrc"

fail() { echo "ale_test: $*"; tmux -S "$TMUX_SOCKET" capture-pane -p 2>/dev/null || true; exit 1; }
wait_for() { timeout 20 tmux -S "$TMUX_SOCKET" wait-for "$1" || fail "no $1 event"; }
keys() { tmux -S "$TMUX_SOCKET" send-keys "$@"; }
# Waits until ALE shows for the file $1 the list of warnings $2, at each of
# its lints (ALE may lint a file twice for one event).
shown_after_lint() {
    for _ in 1 2 3 4 5; do
        wait_for "linted-$1"
        [[ $(cat "$SHOWN_FILE.$1") == "$2" ]] && return
    done
    fail "shown in $1: $(cat "$SHOWN_FILE.$1") instead of $2"
}

cd "$home/text"
tmux -S "$TMUX_SOCKET" new-session -d -x 160 -y 40 "vim -i NONE -n -S '$here/ale_test.vim' matn.txt"
# Byte columns, as ALE counts them: "Koʻrdim 😀 " is 14 bytes.
shown_after_lint matn.txt $'1:15 xavasni ==> havasni\n2:1 hat ==> xat'
keys '/xavasni' Enter ':ALECodeAction' Enter
wait_for asked
keys '1' Enter
shown_after_lint matn.txt '2:1 hat ==> xat'
keys ':w' Enter
wait_for written
[[ $(cat matn.txt) == $'Ko\xCA\xBBrdim \xF0\x9F\x98\x80 havasni.\nhat yozdim' ]] || fail "the file: $(cat matn.txt)"

keys ':e hujjat.md' Enter
shown_after_lint hujjat.md '7:1 xavas ==> havas'
keys 'G' ':ALECodeAction' Enter
wait_for asked
keys '1' Enter
shown_after_lint hujjat.md ''
keys ':w' Enter
wait_for written
[[ $(tail -1 hujjat.md) == 'havas bor' && $(sed -n 4p hujjat.md) == 'hat' ]] || fail "the Markdown file: $(cat hujjat.md)"
keys ':qa!' Enter
echo "ale_test: passed"
