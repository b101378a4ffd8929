'use strict';
// The word core's WebAssembly module (lumvarda-core.wasm, built from the
// program's own sources) and the moving of text in and out of it. Every rule
// about words is the module's; this file only encodes text as UTF-8, copies it
// into the module's memory and reads the answer back. Positions are the
// page's UTF-16 units.
globalThis.LumvardaCore = (() => {
    const encoder = new TextEncoder();
    const decoder = new TextDecoder();

    // `source`: the module's URL, or its bytes.
    async function load(source) {
        const bytes = typeof source === 'string' ? await (await fetch(source)).arrayBuffer() : source;
        const { instance } = await WebAssembly.instantiate(bytes, {
            env: { emscripten_notify_memory_growth() {} },
            wasi_snapshot_preview1: {
                proc_exit(code) {
                    throw new Error(`the word core stopped (${code})`);
                },
            },
        });
        const core = instance.exports;
        core._initialize();

        const put = (bytes) => {
            const at = core.lv_input(bytes.length);
            new Uint8Array(core.memory.buffer, at, bytes.length).set(bytes);
            return bytes.length;
        };
        const output = () => new Uint8Array(core.memory.buffer, core.lv_output(), core.lv_output_size());

        return {
            // The rows' answer to one word; '' when no row accepts it.
            answer(word) {
                core.lv_answer(put(encoder.encode(word)));
                return decoder.decode(output());
            },
            // The words to leave alone.
            setIgnored(words) {
                core.lv_set_ignored(put(encoder.encode(words.join('\n'))));
            },
            // The wrong words of a text: [{start, end, right}].
            check(text) {
                core.lv_check(put(encoder.encode(text)));
                const bytes = output();
                const numbers = new DataView(bytes.buffer, bytes.byteOffset, bytes.length);
                const found = [];
                for (let at = 0; at < bytes.length;) {
                    const length = numbers.getUint32(at + 8, true);
                    found.push({
                        start: numbers.getUint32(at, true),
                        end: numbers.getUint32(at + 4, true),
                        right: decoder.decode(bytes.subarray(at + 12, at + 12 + length)),
                    });
                    at += 12 + length;
                }
                return found;
            },
            // A key about to go into a field after `before`: `kind` one of
            // Keys, `text` what it types (one character, or ''), `command`
            // whether Ctrl, Alt or Meta is held. Returns {dropKey, edit}: the
            // edit {start, end, text} of `before` to make first, or null.
            press(before, kind, text, command) {
                const beforeBytes = encoder.encode(before);
                const keyBytes = encoder.encode(text);
                const both = new Uint8Array(beforeBytes.length + keyBytes.length);
                both.set(beforeBytes);
                both.set(keyBytes, beforeBytes.length);
                core.lv_press(put(both), kind, command ? 1 : 0, keyBytes.length);
                const bytes = output();
                const numbers = new DataView(bytes.buffer, bytes.byteOffset, bytes.length);
                const flags = numbers.getUint32(0, true);
                const edit = flags & 2
                    ? { start: numbers.getUint32(4, true), end: numbers.getUint32(8, true), text: decoder.decode(bytes.subarray(12)) }
                    : null;
                return { dropKey: (flags & 1) !== 0, edit };
            },
            // Focus came or went, or the caret moved by other means than keys.
            reset() {
                core.lv_reset();
            },
        };
    }

    // The kinds of key that the typist tells apart.
    const Keys = Object.freeze({ Character: 0, Backspace: 1, LineEnd: 2, Modifier: 3, Other: 4 });

    return { load, Keys };
})();
