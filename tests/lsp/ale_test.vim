" The test's side in Vim: each event ALE or Vim gives is told to the shell
" through a tmux channel, with what the writer would see written to a file.
function! s:Tell(channel) abort
  call system('tmux -S ' . shellescape($TMUX_SOCKET) . ' wait-for -S ' . a:channel)
endfunction

function! s:Linted() abort
  let l:shown = []
  for l:item in ale#engine#GetLoclist(bufnr(''))
    call add(l:shown, l:item.lnum . ':' . l:item.col . ' ' . l:item.text)
  endfor
  call writefile(l:shown, $SHOWN_FILE . '.' . expand('%:t'))
  call s:Tell('linted-' . expand('%:t'))
endfunction

augroup lumvarda_test
  autocmd!
  autocmd User ALELintPost call s:Linted()
  " ALE asks for the action's number with input().
  autocmd CmdlineEnter @ call s:Tell('asked')
  autocmd BufWritePost * call s:Tell('written')
augroup END
