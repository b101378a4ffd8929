// VS Code's own client library (vscode-languageclient) on lumvarda-lookup
// --lsp, under node: its real initialize, its document sync, its conversion
// of diagnostics and its code action provider, called as VS Code calls it.
// Usage: node vscode_test.js LUMVARDA_LOOKUP (with NODE_PATH at the library)
'use strict';
const Module = require('module');
const path = require('path');
const resolve = Module._resolveFilename;
Module._resolveFilename = function (request, ...rest) {
  return request === 'vscode' ? path.join(__dirname, 'vscode.js') : resolve.call(this, request, ...rest);
};
const vscode = require('vscode');
const { LanguageClient } = require('vscode-languageclient/node');

const { events, providers, TextDocument } = vscode.test;
let published = [];
const counts = new Map(); // uri → publications so far
const waiting = [];
const countOf = (document) => counts.get(document.uri.toString()) || 0;
// The diagnostics of `document` once more than `count` were published for it.
function diagnosticsAfter(count, document) {
  const uri = document.uri.toString();
  return new Promise((done) => {
    if (countOf(document) > count) done(published.find((p) => p.uri === uri).list);
    else waiting.push({ count, uri, done });
  });
}
function expect(actual, expected, what) {
  if (JSON.stringify(actual) !== JSON.stringify(expected)) {
    throw new Error(`${what}: ${JSON.stringify(actual)} instead of ${JSON.stringify(expected)}`);
  }
}

function shown(list) {
  return list.map((d) => `${d.range.start.line}:${d.range.start.character}-${d.range.end.line}:${d.range.end.character} ${d.code} ${d.message}`);
}

// What VS Code does with an edit of an action: each change of the document
// made and sent as the client sends it.
function apply(document, edit) {
  for (const [, edits] of edit.entries()) {
    for (const e of [...edits].sort((a, b) => document.offsetAt(b.range.start) - document.offsetAt(a.range.start))) {
      change(document, e.range, e.newText);
    }
  }
}
function change(document, range, text) {
  const from = document.offsetAt(range.start);
  const to = document.offsetAt(range.end);
  document.text = document.text.slice(0, from) + text + document.text.slice(to);
  document.version += 1;
  events.change.fire({ document, contentChanges: [{ range, rangeOffset: from, rangeLength: to - from, text }], reason: undefined });
}

async function codeActions(document, range, only) {
  const context = {
    diagnostics: (published.find((p) => p.uri === document.uri.toString()) || { list: [] }).list
      .filter((d) => d.range.start.line <= range.end.line && d.range.end.line >= range.start.line),
    triggerKind: vscode.CodeActionTriggerKind.Invoke,
    only,
  };
  const { provider } = providers.codeActions.find((p) => vscode.languages.match(p.selector, document));
  return provider.provideCodeActions(document, range, context, new vscode.CancellationTokenSource().token);
}

async function main(program) {
  const client = new LanguageClient('lumvarda', 'Lumvarda', { command: program, args: ['--lsp'] }, {
    documentSelector: [{ language: 'plaintext' }, { language: 'markdown' }],
    middleware: {
      handleDiagnostics(uri, list, next) {
        next(uri, list);
        published = published.filter((p) => p.uri !== uri.toString()).concat([{ uri: uri.toString(), list }]);
        counts.set(uri.toString(), (counts.get(uri.toString()) || 0) + 1);
        for (const w of waiting.splice(0)) {
          if (counts.get(w.uri) > w.count && w.uri === uri.toString()) w.done(list); else waiting.push(w);
        }
      },
    },
  });
  await client.start();
  expect(client.initializeResult.capabilities.positionEncoding, 'utf-16', 'the position encoding');

  const text = new TextDocument(vscode.Uri.file('/tmp/matn.txt'), 'plaintext', 'Ko\u02BBrdim \u{1F600} xavasni.\nhat yozdim\n');
  vscode.workspace.textDocuments.push(text);
  let at = countOf(text);
  events.open.fire(text);
  expect(shown(await diagnosticsAfter(at, text)),
    ['0:11-0:18 x-h xavasni ==> havasni', '1:0-1:3 x-h hat ==> xat'], 'the diagnostics on opening');

  // The quick fixes for the cursor inside the word after the emoji: its fix, and only it.
  const fixes = await codeActions(text, new vscode.Range(0, 13, 0, 13));
  expect(fixes.map((a) => [a.title, a.kind.value, a.isPreferred]), [['xavasni ==> havasni', 'quickfix', true]], 'the actions at the word');
  at = countOf(text);
  apply(text, fixes[0].edit);
  expect(text.getText(), 'Ko\u02BBrdim \u{1F600} havasni.\nhat yozdim\n', 'the text fixed');
  expect(shown(await diagnosticsAfter(at, text)), ['1:0-1:3 x-h hat ==> xat'], 'after the fix');

  // Typed a letter at a time.
  for (const letter of [' X', 'a', 'v', 'a', 's']) {
    at = countOf(text);
    const end = text.positionAt(text.getText().indexOf('.'));
    change(text, new vscode.Range(end, end), letter);
    await diagnosticsAfter(at, text);
  }
  expect(shown(published.find((p) => p.uri === text.uri.toString()).list),
    ['0:19-0:24 x-h Xavas ==> Havas', '1:0-1:3 x-h hat ==> xat'], 'after typing');

  // "ignore" asked for by its kind, its command run by the server.
  const ignore = await codeActions(text, new vscode.Range(1, 1, 1, 1), vscode.CodeActionKind.Refactor);
  expect(ignore.map((a) => a.title), ['ignore hat'], 'ignore by its kind');
  at = countOf(text);
  await client.sendRequest('workspace/executeCommand', { command: ignore[0].command.command, arguments: ignore[0].command.arguments });
  expect(shown(await diagnosticsAfter(at, text)), ['0:19-0:24 x-h Xavas ==> Havas'], 'after ignoring');

  // The whole text's fix.
  const fixAll = await codeActions(text, new vscode.Range(0, 0, 0, 0), vscode.CodeActionKind.SourceFixAll);
  expect(fixAll.map((a) => a.title), ['fix every x/h word'], 'the fix of the whole text');

  // Markdown: the prose only.
  const markdown = new TextDocument(vscode.Uri.file('/tmp/hujjat.md'), 'markdown', '- ```\n  hat\n  ```\n\nxavas `hat` bor\n');
  vscode.workspace.textDocuments.push(markdown);
  at = countOf(markdown);
  events.open.fire(markdown);
  expect(shown(await diagnosticsAfter(at, markdown)), ['4:0-4:5 x-h xavas ==> havas'], 'Markdown');

  await client.stop();
  console.log('vscode_test: passed');
}

main(process.argv[2]).catch((e) => { console.error('vscode_test: ' + (e.stack || e)); process.exit(1); });
