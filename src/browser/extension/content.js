'use strict';
// In every page: the word that a key ends is set right before the key goes
// in, Backspace right after takes the correction back, and text that came in
// otherwise (pasted, loaded) is marked (marks.js). The word core decides;
// this script finds the field and the text before the caret, and makes the
// core's edits through the page's own editing path, so that the page's undo
// and its listeners see them. Where the page's rules forbid this script to
// compile the core, the extension's background holds it and each key is
// answered a moment later (the remote core below).
(() => {
    const api = globalThis.browser ?? globalThis.chrome;
    const site = location.host || location.protocol;
    const Window = 512; // UTF-16 units before the caret that the core is shown

    let core = null;
    let remote = false;
    let enabled = false;
    let ignored = [];
    // The core in the extension's background: the same calls, answered later.
    const inBackground = Object.fromEntries(['press', 'reset', 'check'].map((method) => [method,
        (...args) => api.runtime.sendMessage({ to: 'lumvarda-core', method, args })]));
    inBackground.setIgnored = () => {}; // the background reads the storage itself
    const loading = LumvardaCore.load(api.runtime.getURL('lumvarda-core.wasm')).catch(() => {
        remote = true;
        return inBackground;
    }).then((loaded) => {
        core = loaded;
        core.setIgnored(ignored);
        return loaded;
    });

    // The field that a key goes into, or null: a textarea, a text input, or
    // an element that the page made editable. Never a password.
    function fieldOf(element) {
        if (element instanceof HTMLTextAreaElement)
            return element.readOnly || element.disabled ? null : element;
        if (element instanceof HTMLInputElement)
            return (element.type === 'text' || element.type === 'search') && !element.readOnly && !element.disabled
                ? element : null;
        if (element instanceof HTMLElement && element.isContentEditable)
            return element;
        return null;
    }
    const isControl = (field) => field instanceof HTMLTextAreaElement || field instanceof HTMLInputElement;

    // The text before a collapsed caret, and how to select [start, end) of it.
    function caretText(field) {
        if (isControl(field)) {
            const caret = field.selectionStart;
            if (caret === null || caret !== field.selectionEnd)
                return null;
            const base = Math.max(0, caret - Window);
            const before = field.value.slice(base, caret);
            return {
                before,
                select: (start, end) => field.setSelectionRange(base + start, base + end),
                unchanged: (edit) => unchangedAround(field.value.slice(base, caret), before, edit),
                caret: () => [field.selectionStart, field.selectionEnd],
                restore: ([start, end]) => field.setSelectionRange(start, end),
            };
        }
        const selection = field.ownerDocument.getSelection();
        if (!selection || !selection.isCollapsed || selection.rangeCount === 0)
            return null;
        const caretNode = () => {
            const node = selection.anchorNode;
            const offset = selection.anchorOffset;
            if (node?.nodeType === Node.TEXT_NODE)
                return [node, offset];
            const previous = node?.nodeType === Node.ELEMENT_NODE && offset > 0 ? node.childNodes[offset - 1] : null;
            return previous?.nodeType === Node.TEXT_NODE ? [previous, previous.data.length] : [null, 0];
        };
        const [textNode, offset] = caretNode();
        if (!textNode)
            return selection.anchorNode?.nodeType === Node.ELEMENT_NODE
                ? { before: '', select: null, unchanged: () => false } : null;
        const base = Math.max(0, offset - Window);
        const before = textNode.data.slice(base, offset);
        // An editor that keeps its own text may have drawn it again in a new
        // node since: the caret's node then stands for the old one.
        const node = () => (textNode.isConnected ? textNode : caretNode()[0] ?? textNode);
        return {
            before,
            target: (start, end) => new StaticRange({ startContainer: node(), startOffset: base + start,
                endContainer: node(), endOffset: base + end }),
            select: (start, end) => {
                const range = field.ownerDocument.createRange();
                range.setStart(node(), base + start);
                range.setEnd(node(), base + end);
                selection.removeAllRanges();
                selection.addRange(range);
            },
            unchanged: (edit) => node().isConnected && unchangedAround(node().data.slice(base, offset), before, edit),
            caret: () => selection.anchorOffset,
            restore: (at) => {
                const now = node();
                if (now.isConnected && at <= now.data.length)
                    selection.collapse(now, at);
            },
        };
    }

    // Whether an edit of `before` that comes late still fits the text there
    // now: all but the edit's own stretch as it was (an edit made meanwhile
    // may have set that stretch right already).
    function unchangedAround(now, before, edit) {
        return now.length === before.length && now.slice(0, edit.start) === before.slice(0, edit.start)
            && now.slice(edit.end) === before.slice(edit.end);
    }

    // Replaces [start, end) before the caret as the page's own typing would.
    function applyEdit(field, at, edit) {
        if (!at.select)
            return;
        if (at.target && editorTakes(field, 'insertReplacementText', at.target(edit.start, edit.end), edit.text))
            return;
        at.select(edit.start, edit.end);
        if (field.ownerDocument.execCommand('insertText', false, edit.text))
            return;
        if (isControl(field)) {
            field.setRangeText(edit.text, field.selectionStart, field.selectionEnd, 'end');
            field.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertReplacementText', data: edit.text }));
        }
    }

    // An editor that keeps its own text takes every change as beforeinput,
    // and Chromium sends none for the insert command: the replacement is
    // offered to it first, as a spelling tool's is. An editor that made it
    // cancels the event; an element without one leaves it to the command.
    function editorTakes(field, inputType, target, text) {
        const data = new DataTransfer();
        data.setData('text/plain', text);
        const offer = new InputEvent('beforeinput', { inputType, data: text || null, dataTransfer: data,
            targetRanges: [target], bubbles: true, cancelable: true, composed: true });
        return offer.getTargetRanges().length === 1 && !field.dispatchEvent(offer);
    }

    const Modifiers = new Set(['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'CapsLock', 'NumLock', 'Fn', 'OS']);
    const { Keys } = LumvardaCore;

    // The key as the typist tells keys apart, and what it types.
    function keyOf(event) {
        if (Modifiers.has(event.key))
            return [Keys.Modifier, ''];
        if (event.key === 'Backspace')
            return [Keys.Backspace, ''];
        if (event.key === 'Enter')
            return [Keys.LineEnd, ''];
        if ([...event.key].length === 1)
            return [Keys.Character, event.key];
        return [Keys.Other, ''];
    }

    let answered = Promise.resolve(); // the remote core's answers, made in the order of the keys
    let holding = 0; // keys held for the remote core's answer, not yet made
    let waiting = 0; // keys whose answer has not come
    // For the page's tests, as data-lumvarda tells that the extension works:
    // whether answers are still due.
    const showWaiting = () => {
        if (waiting > 0)
            document.documentElement.dataset.lumvardaWaiting = String(waiting);
        else
            delete document.documentElement.dataset.lumvardaWaiting;
    };

    function onKeyDown(event) {
        if (!enabled || !core || event.isComposing)
            return;
        const field = fieldOf(event.target);
        if (!field)
            return;
        const at = caretText(field);
        const [kind, text] = at ? keyOf(event) : [Keys.Other, ''];
        const command = event.ctrlKey || event.altKey || event.metaKey;
        if (remote) {
            answerLater(event, field, at, kind, text, command);
            return;
        }
        const reply = core.press(at?.before ?? '', kind, text, command);
        if (reply.dropKey)
            event.preventDefault();
        if (reply.edit)
            applyEdit(field, at, reply.edit);
    }

    // With the core in the background: a key goes in at once and its edit
    // comes after it; but whether Backspace takes a correction back is known
    // only later, so it is held, and so is every Backspace or character
    // typed while one is held, to be made in turn through the page's own
    // delete and insert.
    function answerLater(event, field, atKey, kind, text, command) {
        const held = kind === Keys.Backspace || (holding > 0 && kind === Keys.Character);
        if (held) {
            event.preventDefault();
            ++holding;
        }
        // While a key is held, each key is asked about in its turn, once the
        // edits before it are made: the typist hears the keys in their order,
        // and edits only text that stands as it typed it.
        const asked = holding > 0 ? null : core.press(atKey?.before ?? '', kind, text, command);
        ++waiting;
        showWaiting();
        answered = answered.then(async () => {
            const at = asked ? atKey : caretText(field);
            const reply = await (asked ?? core.press(at?.before ?? '', kind, text, command));
            if (reply.edit && at?.unchanged(reply.edit)) {
                const caret = at.caret();
                applyEdit(field, at, reply.edit);
                at.restore(caret); // after the keys that went in meanwhile
            }
            // A held key goes where it was typed, or nowhere.
            if (held && !reply.dropKey && fieldOf(field.ownerDocument.activeElement) === field)
                makeKey(field, kind === Keys.Backspace ? '' : text);
        }).catch(() => {}).finally(() => {
            if (held)
                --holding;
            --waiting;
            showWaiting();
        });
    }

    // A held key made as the page's own: Backspace ('') or a character.
    function makeKey(field, text) {
        const at = caretText(field);
        if (at?.target) {
            const end = at.before.length;
            const start = text ? end : end - ([...at.before].at(-1)?.length ?? 0);
            if (editorTakes(field, text ? 'insertText' : 'deleteContentBackward', at.target(start, end), text))
                return;
        }
        field.ownerDocument.execCommand(text ? 'insertText' : 'delete', false, text);
    }

    function forget() {
        core?.reset();
    }

    function setEnabled(on) {
        enabled = on;
        // For the page's own tests and styles: whether the extension works here.
        document.documentElement.dataset.lumvarda = on ? 'on' : 'off';
        LumvardaMarks.setEnabled(on);
    }

    addEventListener('keydown', onKeyDown, true);
    addEventListener('mousedown', forget, true);
    addEventListener('focusin', forget, true);

    LumvardaMarks.start({ core: () => core, loading, fieldOf, isControl, ignore: (word) => {
        ignored = [...new Set([...ignored, word])];
        api.storage.local.set({ ignored });
    } });

    Promise.all([loading, api.storage.local.get(['ignored', 'offSites'])]).then(([, stored]) => {
        ignored = stored.ignored ?? [];
        core.setIgnored(ignored);
        setEnabled(!(stored.offSites ?? []).includes(site));
    });
    api.storage.onChanged.addListener((changes, area) => {
        if (area !== 'local')
            return;
        if (changes.ignored) {
            ignored = changes.ignored.newValue ?? [];
            core?.setIgnored(ignored);
            LumvardaMarks.refresh();
        }
        if (changes.offSites)
            setEnabled(!(changes.offSites.newValue ?? []).includes(site));
    });
    // The popup asks which site this page is, to switch it off or on.
    api.runtime.onMessage.addListener((message, sender, reply) => {
        if (message === 'lumvarda-site')
            reply(site);
    });
})();
