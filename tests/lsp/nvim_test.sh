#!/bin/bash
# Runs tests/lsp/nvim_test.lua in a headless Neovim whose configuration is the
# block of docs/editors.md, in a home of its own. Usage: nvim_test.sh LUMVARDA_LOOKUP
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_STATE_HOME=$home/state XDG_CACHE_HOME=$home/cache
export TEXT_FILE=$home/matn.txt IGNORE_FILE=$home/config/lumvarda/ignore
mkdir -p "$home/bin"
ln -s "$(realpath "$1")" "$home/bin/lumvarda-lookup"
export PATH=$home/bin:$PATH
# The settings of docs/editors.md for Neovim 0.7, as printed.
sed -n '/^Neovim 0.7 (Debian 12), in `init.lua`:$/,/^```$/{/^```lua$/,/^```$/p}' "$here/../../docs/editors.md" | sed '1d;$d' > "$home/init.lua"
grep -q 'vim.lsp.start_client' "$home/init.lua"
printf 'Ko\xCA\xBBrdim \xF0\x9F\x98\x80 xavasni.\nhat yozdim\n' > "$TEXT_FILE"
# A Lua error ends Neovim with a failure, as a failed expectation does; and
# the test passes only on the script's last line.
run="local ok, e = pcall(dofile, '$here/nvim_test.lua')
if not ok then io.stderr:write(tostring(e) .. '\\n'); vim.cmd('cquit! 1') end"
status=0
output=$(nvim --headless -u "$home/init.lua" -i NONE -n -c "lua $run" < /dev/null 2>&1) || status=$?
printf '%s\n' "$output"
[[ $status == 0 && $output == *"nvim_test: passed"* ]]
