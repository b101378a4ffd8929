// The part of VS Code's API that vscode-languageclient uses to start, keep
// documents in sync, show diagnostics and ask for code actions, as an editor
// in one process: documents are opened and edited by the test, and the
// providers the client registers are kept to be called as VS Code calls them.
'use strict';

class Disposable {
  constructor(f) { this.f = f; }
  static from(...items) { return new Disposable(() => items.forEach((i) => i && i.dispose && i.dispose())); }
  dispose() { if (this.f) this.f(); this.f = undefined; }
}

class EventEmitter {
  constructor() { this.listeners = []; this.event = (listener, thisArg) => {
    const entry = thisArg ? listener.bind(thisArg) : listener;
    this.listeners.push(entry);
    return new Disposable(() => { this.listeners = this.listeners.filter((l) => l !== entry); });
  }; }
  fire(value) { for (const l of [...this.listeners]) l(value); }
  dispose() { this.listeners = []; }
}

class Uri {
  constructor(scheme, path) { this.scheme = scheme; this.path = path; this.fsPath = path; this.authority = ''; this.query = ''; this.fragment = ''; }
  static parse(text) { const m = /^([a-z]+):\/\/(.*)$/.exec(text); return new Uri(m[1], decodeURIComponent(m[2])); }
  static file(path) { return new Uri('file', path); }
  toString() { return `${this.scheme}://${encodeURI(this.path)}`; }
  toJSON() { return this.toString(); }
  with(change) { return new Uri(change.scheme || this.scheme, change.path || this.path); }
}

class Position {
  constructor(line, character) { this.line = line; this.character = character; }
  isBefore(o) { return this.line < o.line || (this.line === o.line && this.character < o.character); }
  isEqual(o) { return this.line === o.line && this.character === o.character; }
}

class Range {
  constructor(a, b, c, d) {
    if (typeof a === 'number') { a = new Position(a, b); b = new Position(c, d); }
    this.start = a; this.end = b;
  }
  get isEmpty() { return this.start.isEqual(this.end); }
}

class Selection extends Range {}

class Diagnostic {
  constructor(range, message, severity) { this.range = range; this.message = message; this.severity = severity; }
}

class CodeActionKind {
  constructor(value) { this.value = value; }
  append(part) { return new CodeActionKind(this.value ? `${this.value}.${part}` : part); }
  contains(other) { return this.value === '' || other.value === this.value || other.value.startsWith(this.value + '.'); }
  intersects(other) { return this.contains(other) || other.contains(this); }
}
for (const [name, value] of [['Empty', ''], ['QuickFix', 'quickfix'], ['Refactor', 'refactor'],
  ['RefactorExtract', 'refactor.extract'], ['RefactorInline', 'refactor.inline'], ['RefactorMove', 'refactor.move'],
  ['RefactorRewrite', 'refactor.rewrite'], ['Source', 'source'], ['SourceOrganizeImports', 'source.organizeImports'],
  ['SourceFixAll', 'source.fixAll'], ['Notebook', 'notebook']]) {
  CodeActionKind[name] = new CodeActionKind(value);
}

class CodeAction { constructor(title, kind) { this.title = title; this.kind = kind; } }

class TextEdit { constructor(range, newText) { this.range = range; this.newText = newText; } }

class WorkspaceEdit {
  constructor() { this.edits = new Map(); }
  set(uri, edits) { this.edits.set(uri.toString(), edits); }
  replace(uri, range, newText) { this.entriesOf(uri).push(new TextEdit(range, newText)); }
  entriesOf(uri) { const k = uri.toString(); if (!this.edits.has(k)) this.edits.set(k, []); return this.edits.get(k); }
  entries() { return [...this.edits].map(([k, v]) => [Uri.parse(k), v]); }
  get size() { return this.edits.size; }
}

class CancellationTokenSource {
  constructor() { this.token = { isCancellationRequested: false, onCancellationRequested: new EventEmitter().event }; }
  cancel() { this.token.isCancellationRequested = true; }
  dispose() {}
}

class CancellationError extends Error {}

// A document of the editor: its lines, and positions counted in UTF-16
// units as VS Code counts them.
class TextDocument {
  constructor(uri, languageId, text) { this.uri = uri; this.languageId = languageId; this.version = 1; this.text = text; this.isClosed = false; this.isDirty = false; this.isUntitled = false; this.eol = 1; this.fileName = uri.fsPath; }
  getText() { return this.text; }
  get lineCount() { return this.text.split('\n').length; }
  offsetAt(p) { const lines = this.text.split('\n'); let o = 0; for (let i = 0; i < p.line; ++i) o += lines[i].length + 1; return o + p.character; }
  positionAt(offset) { const before = this.text.slice(0, offset).split('\n'); return new Position(before.length - 1, before[before.length - 1].length); }
}

const events = {
  open: new EventEmitter(), close: new EventEmitter(), change: new EventEmitter(), save: new EventEmitter(),
  willSave: new EventEmitter(), configuration: new EventEmitter(), folders: new EventEmitter(),
};
const providers = { codeActions: [] };
const diagnostics = new Map(); // uri → what the client set
const inert = () => new Disposable();
// Whatever else the client registers is taken and never called.
const registrations = new Proxy({}, { get: () => inert });

const workspace = {
  textDocuments: [], notebookDocuments: [], workspaceFolders: undefined, name: undefined,
  onDidOpenTextDocument: events.open.event, onDidCloseTextDocument: events.close.event,
  onDidChangeTextDocument: events.change.event, onDidSaveTextDocument: events.save.event,
  onWillSaveTextDocument: events.willSave.event, onDidChangeConfiguration: events.configuration.event,
  onDidChangeWorkspaceFolders: events.folders.event,
  getConfiguration: () => ({ get: (_, fallback) => fallback, has: () => false, inspect: () => undefined }),
  createFileSystemWatcher: () => ({ onDidCreate: inert, onDidChange: inert, onDidDelete: inert, dispose() {} }),
  applyEdit: async () => true,
  onDidCreateFiles: inert, onDidRenameFiles: inert, onDidDeleteFiles: inert,
  onWillCreateFiles: inert, onWillRenameFiles: inert, onWillDeleteFiles: inert,
};

const languages = new Proxy({
  match: (selector, document) => {
    const filters = Array.isArray(selector) ? selector : [selector];
    return filters.some((f) => (typeof f === 'string' ? f === document.languageId : !f.language || f.language === document.languageId)) ? 10 : 0;
  },
  createDiagnosticCollection: (name) => ({
    name, set: (uri, list) => { diagnostics.set(uri.toString(), list); }, delete: (uri) => diagnostics.delete(uri.toString()),
    clear: () => diagnostics.clear(), forEach: () => {}, get: (uri) => diagnostics.get(uri.toString()), has: () => false, dispose() {},
  }),
  registerCodeActionsProvider: (selector, provider, metadata) => {
    providers.codeActions.push({ selector, provider, metadata });
    return new Disposable();
  },
  onDidChangeDiagnostics: inert,
}, { get: (target, name) => (name in target ? target[name] : inert) });

const window = new Proxy({
  activeTextEditor: undefined, visibleTextEditors: [], tabGroups: { all: [], onDidChangeTabs: inert, onDidChangeTabGroups: inert },
  createOutputChannel: (name) => ({ name, append() {}, appendLine() {}, replace() {}, clear() {}, show() {}, hide() {}, dispose() {}, trace() {}, debug() {}, info() {}, warn() {}, error() {}, logLevel: 0, onDidChangeLogLevel: inert }),
  showErrorMessage: async (m) => { console.error('client: ' + m); }, showWarningMessage: async () => undefined,
  showInformationMessage: async () => undefined, onDidChangeVisibleTextEditors: inert, onDidChangeActiveTextEditor: inert,
  withProgress: async (_, task) => task({ report() {} }, new CancellationTokenSource().token),
}, { get: (target, name) => (name in target ? target[name] : inert) });

module.exports = new Proxy({
  version: '1.91.0', Disposable, EventEmitter, Uri, Position, Range, Selection, Diagnostic, CodeActionKind, CodeAction,
  TextEdit, WorkspaceEdit, CancellationTokenSource, CancellationError, workspace, languages, window,
  commands: { registerCommand: () => new Disposable(), executeCommand: async () => undefined },
  env: { appName: 'Visual Studio Code', language: 'en', machineId: 'test', openExternal: async () => true },
  DiagnosticSeverity: { Error: 0, Warning: 1, Information: 2, Hint: 3 },
  DiagnosticTag: { Unnecessary: 1, Deprecated: 2 }, CodeActionTriggerKind: { Invoke: 1, Automatic: 2 },
  ProgressLocation: { SourceControl: 1, Window: 10, Notification: 15 },
  TextDocumentSaveReason: { Manual: 1, AfterDelay: 2, FocusOut: 3 }, EndOfLine: { LF: 1, CRLF: 2 },
  // The test's own handles on this editor.
  test: { events, providers, diagnostics, TextDocument, registrations },
}, { get: (target, name) => (name in target ? target[name] : class {}) });
