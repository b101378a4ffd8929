-- Neovim as the editor: it starts lumvarda-lookup --lsp, shows the
-- diagnostics of an Uzbek text (an apostrophe sign and an emoji before the
-- wrong word), applies a quick fix and the fix of the whole text through
-- vim.lsp.buf.code_action(), and sends what is typed as changes. Neovim 0.7's
-- own client, with UTF-16 positions.
local textFile = os.getenv('TEXT_FILE')
local ignoreFile = os.getenv('IGNORE_FILE')
local Forever = 2 ^ 31 - 1 -- the test's own time limit ends a wait that never ends

local function fail(what)
  io.stderr:write('nvim_test: ' .. what .. '\n')
  vim.cmd('cquit! 1')
end

local function expect(actual, expected, what)
  if not vim.deep_equal(actual, expected) then
    fail(what .. ': ' .. vim.inspect(actual) .. ' instead of ' .. vim.inspect(expected))
  end
end

-- The client is the one the settings of docs/editors.md (the init.lua of
-- this run) start for the buffer; the test only looks at what it receives.
local published = nil -- the last diagnostics, as the server sent them
local published_count = 0
local on_publish = vim.lsp.handlers['textDocument/publishDiagnostics']
vim.lsp.handlers['textDocument/publishDiagnostics'] = function(err, result, ctx, config)
  published = result.diagnostics
  published_count = published_count + 1
  return on_publish(err, result, ctx, config)
end
vim.cmd('edit ' .. textFile)
local buffer = vim.api.nvim_get_current_buf()
vim.wait(Forever, function() return #vim.lsp.buf_get_clients(buffer) > 0 end, 10)
local client_id = vim.lsp.buf_get_clients(buffer)[next(vim.lsp.buf_get_clients(buffer))].id
if vim.lsp.get_client_by_id(client_id).name ~= 'lumvarda' then fail('not the client of the settings') end

local function lines() return vim.api.nvim_buf_get_lines(buffer, 0, -1, false) end

-- Waits for the diagnostics published after `count` publications.
local function diagnostics_after(count)
  vim.wait(Forever, function() return published_count > count end, 10)
  return published
end

-- What each diagnostic covers in the buffer, as the editor reads its range.
local function covered()
  local words = {}
  for _, d in ipairs(vim.diagnostic.get(buffer)) do
    local text = vim.api.nvim_buf_get_text(buffer, d.lnum, d.col, d.end_lnum, d.end_col, {})
    table.insert(words, table.concat(text, '\n') .. ' | ' .. d.message)
  end
  table.sort(words)
  return words
end

-- Neovim's own path: vim.lsp.buf.code_action() with the cursor at `cursor`
-- ({line, byte column}, as Neovim counts them), answered as the writer would
-- answer vim.ui.select: the titles offered, and the one chosen applied.
local function code_action(cursor, context, choice)
  vim.api.nvim_win_set_cursor(0, cursor)
  local offered = nil
  vim.ui.select = function(items, _, on_choice)
    offered = {}
    for _, item in ipairs(items) do table.insert(offered, item[2].title) end
    on_choice(items[choice])
  end
  -- Neovim 0.7 only says so when there is nothing to choose from.
  vim.notify = function(message)
    if message:find('No code actions') then offered = {} end
  end
  vim.lsp.buf.code_action(context)
  vim.wait(Forever, function() return offered ~= nil end, 10)
  return offered
end

local diagnostics = diagnostics_after(0)
expect(#diagnostics, 2, 'diagnostics on opening')
-- The editor's reading of the ranges names the words themselves.
local opened = { 'hat | hat ==> xat', 'xavasni | xavasni ==> havasni' }
vim.wait(Forever, function() return vim.deep_equal(covered(), opened) end, 10)

-- The quick fix of the word after the apostrophe sign and the emoji, and only
-- of it: Neovim 0.7 sends the line's diagnostics with byte columns.
local count = published_count
expect(code_action({ 1, 16 }, nil, 1), { 'xavasni ==> havasni' }, 'the actions for the word under the cursor')
expect(lines()[1], 'Ko\u{2BB}rdim \u{1F600} havasni.', 'the line fixed')
expect(#diagnostics_after(count), 1, 'diagnostics after the quick fix')

-- Words typed at the end of the first line and on a new line.
count = published_count
vim.api.nvim_feedkeys(vim.api.nvim_replace_termcodes('gg$i Xavas<Esc>Gohilma-xillar xabar<Esc>', true, false, true), 'xt', false)
local typed = { 'Xavas | Xavas ==> Havas', 'hat | hat ==> xat', 'hilma-xillar | hilma-xillar ==> xilma-xillar' }
vim.wait(Forever, function() return vim.deep_equal(covered(), typed) end, 10)
expect(lines(), { 'Ko\u{2BB}rdim \u{1F600} havasni Xavas.', 'hat yozdim', 'hilma-xillar xabar' }, 'the text typed')

-- The whole text's fix.
count = published_count
expect(code_action({ 1, 0 }, { only = { 'source.fixAll' } }, 1), { 'fix every x/h word' }, 'the fix of the whole text')
expect(lines(), { 'Ko\u{2BB}rdim \u{1F600} havasni Havas.', 'xat yozdim', 'xilma-xillar xabar' }, 'the text fixed')
vim.wait(Forever, function() return published_count > count and #published == 0 end, 10)

-- A word ignored through the server's own command.
count = published_count
vim.api.nvim_feedkeys('Goxavas', 'xt', false)
vim.wait(Forever, function() return published_count > count and #published == 1 end, 10)
count = published_count
expect(code_action({ 4, 2 }, { only = { 'refactor' } }, 1), { 'ignore xavas' }, 'ignoring, asked by its kind')
vim.wait(Forever, function() return published_count > count and #published == 0 end, 10)
expect(vim.fn.readfile(ignoreFile), { 'xavas' }, 'the list of ignored words')

vim.lsp.stop_client(client_id)
vim.wait(Forever, function() return vim.lsp.client_is_stopped(client_id) end, 10)
io.stdout:write('nvim_test: passed\n')
vim.cmd('qall!')
