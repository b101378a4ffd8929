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
        let node = selection.anchorNode;
        let offset = selection.anchorOffset;
        if (node && node.nodeType === Node.ELEMENT_NODE) {
            const previous = offset > 0 ? node.childNodes[offset - 1] : null;
            if (!previous || previous.nodeType !== Node.TEXT_NODE)
                return { before: '', select: null, unchanged: () => false };
            node = previous;
            offset = previous.data.length;
        }
        if (!node || node.nodeType !== Node.TEXT_NODE)
            return null;
        const base = Math.max(0, offset - Window);
        const textNode = node;
        const before = textNode.data.slice(base, offset);
        const select = (start, end) => {
            const range = field.ownerDocument.createRange();
            range.setStart(textNode, base + start);
            range.setEnd(textNode, base + end);
            selection.removeAllRanges();
            selection.addRange(range);
        };
        return {
            before,
            select,
            unchanged: (edit) => textNode.isConnected && unchangedAround(textNode.data.slice(base, offset), before, edit),
            caret: () => [selection.anchorNode, selection.anchorOffset],
            restore: ([node, at]) => {
                if (node?.isConnected && node.nodeType === Node.TEXT_NODE && at <= node.data.length)
                    selection.collapse(node, at);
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
        at.select(edit.start, edit.end);
        if (field.ownerDocument.execCommand('insertText', false, edit.text))
            return;
        if (isControl(field)) {
            field.setRangeText(edit.text, field.selectionStart, field.selectionEnd, 'end');
            field.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertReplacementText', data: edit.text }));
        }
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
                field.ownerDocument.execCommand(kind === Keys.Backspace ? 'delete' : 'insertText', false, text);
        }).catch(() => {}).finally(() => {
            if (held)
                --holding;
            --waiting;
            showWaiting();
        });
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
