'use strict';
// The word core for the pages whose own rules (their Content-Security-Policy)
// forbid a content script to compile WebAssembly, as Chromium applies them:
// the content script asks here instead, one message per key or text. One
// typist serves every page: it starts afresh when another field's page asks.
if (typeof importScripts === 'function')
    importScripts('core.js');

(() => {
    const api = globalThis.browser ?? globalThis.chrome;
    const Methods = new Set(['press', 'reset', 'check']);
    let asker = null;
    const ready = Promise.all([
        LumvardaCore.load(api.runtime.getURL('lumvarda-core.wasm')),
        api.storage.local.get('ignored'),
    ]).then(([core, stored]) => {
        core.setIgnored(stored.ignored ?? []);
        return core;
    });
    api.storage.onChanged.addListener((changes, area) => {
        if (area === 'local' && changes.ignored)
            ready.then((core) => core.setIgnored(changes.ignored.newValue ?? []));
    });
    api.runtime.onMessage.addListener((message, sender, reply) => {
        if (message?.to !== 'lumvarda-core' || !Methods.has(message.method) || !Array.isArray(message.args))
            return false;
        ready.then((core) => {
            const who = `${sender.tab?.id} ${sender.frameId} ${sender.documentId ?? sender.url}`;
            if (who !== asker && message.method === 'press')
                core.reset();
            asker = who;
            reply(core[message.method](...message.args));
        });
        return true;
    });
})();
