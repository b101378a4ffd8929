'use strict';
// Wrong words of the text that a field already holds (loaded, pasted,
// dropped), marked in the field: a wavy line under each, and, while the caret
// is in one, a bubble that offers its right spelling and to ignore it. The
// core finds the words; this script only draws them and edits the field
// through the page's own path. In an editable element the marks are the
// page's highlights; a textarea or a text input cannot show those, so a copy
// of its text, invisible but for the lines, lies over it.
globalThis.LumvardaMarks = (() => {
    const HighlightName = 'lumvarda-wrong';
    // A longer field is not marked: its check, again at each key, would cost
    // a frame (a 100 kB text takes about 2 ms; bench/browser_bench.py).
    const MarkedUpTo = 200000;
    const found = new Map(); // field -> [{start, end, right, node?}]
    let host = null;
    let shadow = null;
    let bubble = null;
    let context = null;
    let enabled = false;
    let scheduled = false;
    const pending = new Map(); // field -> whether the caret's word is under way

    function ensureHost() {
        if (host?.isConnected)
            return;
        host = document.createElement('lumvarda-marks');
        host.style.cssText = 'all: initial; position: absolute; left: 0; top: 0; width: 0; height: 0; z-index: 2147483647;';
        shadow = host.attachShadow({ mode: 'open' });
        const style = document.createElement('style');
        style.textContent = `
            .copy { position: absolute; overflow: hidden; color: transparent; pointer-events: none; box-sizing: border-box; }
            .copy span { text-decoration: underline wavy #d00; text-decoration-skip-ink: none; }
            .bubble { position: absolute; display: flex; gap: 4px; padding: 4px; background: #fffbe6; border: 1px solid #b90;
                border-radius: 6px; font: 14px sans-serif; box-shadow: 0 2px 6px rgba(0,0,0,.25); }
            .bubble button { font: inherit; cursor: pointer; }
            .bubble [data-action=fix] { font-weight: bold; }`;
        shadow.append(style);
        document.documentElement.append(host);
    }

    // Where a field's wrong words are, as the page counts: in a control its
    // value; in an editable element each text node on its own. (The core in
    // the extension's background answers later: hence the waits.)
    async function findIn(field) {
        const core = context.core();
        if (!core || !enabled)
            return [];
        if (context.isControl(field) ? field.value.length > MarkedUpTo : (field.textContent?.length ?? 0) > MarkedUpTo)
            return [];
        if (context.isControl(field)) {
            const text = field.value;
            const words = await core.check(text);
            return field.value === text ? words : null;
        }
        const words = [];
        const walker = document.createTreeWalker(field, NodeFilter.SHOW_TEXT);
        for (let node = walker.nextNode(); node; node = walker.nextNode()) {
            if (/[xXhH]/.test(node.data)) {
                const text = node.data;
                for (const word of await core.check(text)) {
                    if (node.data !== text)
                        return null;
                    words.push({ ...word, node });
                }
            }
        }
        return words;
    }

    // The caret's word is the one under way: it is judged where it ends.
    function atCaret(field, word) {
        if (context.isControl(field))
            return field === document.activeElement && field.selectionStart === field.selectionEnd
                && field.selectionStart >= word.start && field.selectionStart <= word.end;
        const selection = getSelection();
        return selection.isCollapsed && selection.anchorNode === word.node
            && selection.anchorOffset >= word.start && selection.anchorOffset <= word.end;
    }

    function rangeOf(word) {
        const range = document.createRange();
        range.setStart(word.node, word.start);
        range.setEnd(word.node, word.end);
        return range;
    }

    function drawControl(field, words) {
        let copy = shadow.querySelector(`.copy[data-field="${fieldId(field)}"]`);
        if (words.length === 0) {
            copy?.remove();
            return;
        }
        if (!copy) {
            copy = document.createElement('div');
            copy.className = 'copy';
            copy.dataset.field = fieldId(field);
            shadow.append(copy);
        }
        const style = getComputedStyle(field);
        for (const property of ['font', 'letterSpacing', 'wordSpacing', 'lineHeight', 'textAlign', 'textIndent', 'tabSize',
            'paddingTop', 'paddingRight', 'paddingBottom', 'paddingLeft', 'borderTopWidth', 'borderRightWidth',
            'borderBottomWidth', 'borderLeftWidth', 'direction'])
            copy.style[property] = style[property];
        copy.style.borderStyle = 'solid';
        copy.style.borderColor = 'transparent';
        copy.style.whiteSpace = field instanceof HTMLTextAreaElement ? 'pre-wrap' : 'pre';
        copy.style.overflowWrap = field instanceof HTMLTextAreaElement ? 'break-word' : 'normal';
        const box = field.getBoundingClientRect();
        copy.style.left = `${box.left + scrollX}px`;
        copy.style.top = `${box.top + scrollY}px`;
        copy.style.width = `${box.width}px`;
        copy.style.height = `${box.height}px`;
        const text = field.value;
        const parts = [];
        let at = 0;
        for (const word of words) {
            parts.push(document.createTextNode(text.slice(at, word.start)));
            const mark = document.createElement('span');
            mark.textContent = text.slice(word.start, word.end);
            parts.push(mark);
            at = word.end;
        }
        parts.push(document.createTextNode(`${text.slice(at)}\n`));
        copy.replaceChildren(...parts);
        copy.scrollTop = field.scrollTop;
        copy.scrollLeft = field.scrollLeft;
    }

    const ids = new WeakMap();
    let nextId = 1;
    function fieldId(field) {
        if (!ids.has(field))
            ids.set(field, nextId++);
        return ids.get(field);
    }

    function drawHighlights() {
        if (typeof Highlight === 'undefined' || !globalThis.CSS?.highlights)
            return;
        const ranges = [];
        for (const [field, words] of found) {
            if (!context.isControl(field))
                ranges.push(...words.map(rangeOf));
        }
        CSS.highlights.set(HighlightName, new Highlight(...ranges));
    }

    // False when the field changed while its words were found: it is found again.
    async function update(field, typing) {
        if (!field.isConnected) {
            found.delete(field);
            return true;
        }
        const all = await findIn(field);
        if (!all)
            return false;
        const words = all.filter((word) => !typing || !atCaret(field, word));
        found.set(field, words);
        if (context.isControl(field)) {
            ensureHost();
            drawControl(field, words);
        }
        field.toggleAttribute('data-lumvarda-marked', words.length > 0);
        field.dataset.lumvardaWrong = String(words.length);
        return true;
    }

    async function flush() {
        const fields = [...pending];
        pending.clear();
        for (const [field, typing] of fields) {
            if (!await update(field, typing))
                pending.set(field, typing);
        }
        scheduled = false;
        drawHighlights();
        showBubble();
        if (pending.size > 0)
            schedule(...pending.entries().next().value);
    }

    function schedule(field, typing = false) {
        pending.set(field, typing && (pending.get(field) ?? true));
        if (!scheduled) {
            scheduled = true;
            requestAnimationFrame(flush);
        }
    }

    // The word that the caret is in, in the focused field.
    function wordAtCaret() {
        const field = context.fieldOf(document.activeElement);
        if (!field)
            return null;
        const words = found.get(field) ?? [];
        const inside = (word) => {
            if (context.isControl(field))
                return field.selectionStart === field.selectionEnd && field.selectionStart > word.start
                    && field.selectionStart < word.end;
            const selection = getSelection();
            return selection.isCollapsed && selection.anchorNode === word.node && selection.anchorOffset > word.start
                && selection.anchorOffset < word.end;
        };
        const word = words.find(inside);
        return word ? { field, word } : null;
    }

    function showBubble() {
        const at = enabled ? wordAtCaret() : null;
        if (!at) {
            bubble?.remove();
            bubble = null;
            return;
        }
        ensureHost();
        bubble?.remove();
        bubble = document.createElement('div');
        bubble.className = 'bubble';
        const fix = document.createElement('button');
        fix.dataset.action = 'fix';
        fix.textContent = at.word.right;
        const ignore = document.createElement('button');
        ignore.dataset.action = 'ignore';
        ignore.textContent = 'Eʼtiborsiz qoldirish';
        bubble.append(fix, ignore);
        // A press in the bubble must not take the caret out of the field.
        bubble.addEventListener('mousedown', (event) => event.preventDefault());
        fix.addEventListener('click', () => fixWord(at.field, at.word));
        ignore.addEventListener('click', () => {
            const text = context.isControl(at.field) ? at.field.value : at.word.node.data;
            context.ignore(text.slice(at.word.start, at.word.end));
            bubble?.remove();
            bubble = null;
        });
        const box = at.field.getBoundingClientRect();
        bubble.style.left = `${box.left + scrollX}px`;
        bubble.style.top = `${box.bottom + scrollY + 2}px`;
        shadow.append(bubble);
    }

    function fixWord(field, word) {
        if (context.isControl(field)) {
            field.focus();
            field.setSelectionRange(word.start, word.end);
        } else {
            const selection = getSelection();
            selection.removeAllRanges();
            selection.addRange(rangeOf(word));
        }
        if (!document.execCommand('insertText', false, word.right) && context.isControl(field)) {
            field.setRangeText(word.right, word.start, word.end, 'end');
            field.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertReplacementText', data: word.right }));
        }
        schedule(field);
    }

    function editableFields(root) {
        return [...root.querySelectorAll('textarea, input, [contenteditable]')].map(context.fieldOf)
            .filter((field, i, all) => field && all.indexOf(field) === i);
    }

    function refresh() {
        for (const field of found.keys())
            schedule(field);
        for (const field of editableFields(document))
            schedule(field);
    }

    function start(given) {
        context = given;
        addEventListener('input', (event) => {
            const field = context.fieldOf(event.target);
            if (field)
                schedule(field, /^(insertText|insertCompositionText|deleteContent)/.test(event.inputType ?? ''));
        }, true);
        addEventListener('focusin', (event) => {
            const field = context.fieldOf(event.target);
            if (field)
                schedule(field);
        }, true);
        document.addEventListener('selectionchange', () => {
            if (!scheduled)
                showBubble();
        });
        addEventListener('scroll', () => found.forEach((words, field) => context.isControl(field) && schedule(field)), true);
        addEventListener('resize', refresh);
        context.loading.then(refresh);
    }

    function setEnabled(on) {
        enabled = on;
        refresh();
    }

    return { start, setEnabled, refresh };
})();
