'use strict';
// The word core's WebAssembly module, through the extension's own core.js,
// on a text: the same lines as the native browser_core_probe prints.
//
//   node core_probe.js EXTENSION_FOLDER FILE
const fs = require('fs');
const path = require('path');
const vm = require('vm');

const [folder, file] = process.argv.slice(2);
vm.runInThisContext(fs.readFileSync(path.join(folder, 'core.js'), 'utf8'));
const text = new TextDecoder().decode(fs.readFileSync(file));

LumvardaCore.load(fs.readFileSync(path.join(folder, 'lumvarda-core.wasm'))).then((core) => {
    const out = [];
    for (const { start, end, right } of core.check(text))
        out.push(`check ${start} ${end} ${JSON.stringify(right)}`);
    const lines = text.split('\n');
    if (lines.at(-1) === '')
        lines.pop();
    lines.forEach((line, number) => {
        core.reset();
        let field = '';
        const press = (kind, key, at) => {
            const { dropKey, edit } = core.press(field, kind, key, false);
            if (edit) {
                out.push(`type ${number} ${at} ${edit.start} ${edit.end} ${JSON.stringify(edit.text)}`);
                field = field.slice(0, edit.start) + edit.text + field.slice(edit.end);
            }
            if (!dropKey)
                field += key;
        };
        let at = 0;
        for (const character of line) {
            press(LumvardaCore.Keys.Character, character, at);
            at += character.length;
        }
        press(LumvardaCore.Keys.LineEnd, '\n', at);
        out.push(`typed ${number} ${JSON.stringify(field)}`);
    });
    process.stdout.write(out.join('\n') + (out.length ? '\n' : ''));
});
