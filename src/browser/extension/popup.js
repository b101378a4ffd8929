'use strict';
// The popup: one word answered as the program's window answers it (the rows'
// answer, or the not-found report), and the extension switched off or on for
// the site of the tab it was opened over.
(async () => {
    const api = globalThis.browser ?? globalThis.chrome;
    const word = document.getElementById('word');
    const answer = document.getElementById('answer');
    const notFound = document.getElementById('not-found').content.textContent;
    const core = await LumvardaCore.load('lumvarda-core.wasm');

    const ok = document.getElementById('ok');
    // As in the window: OK only while there is a word to look up.
    const showOk = () => { ok.hidden = word.value === ''; };
    word.addEventListener('input', showOk);
    showOk();
    document.getElementById('query').addEventListener('submit', (event) => {
        event.preventDefault();
        if (word.value === '')
            return;
        answer.textContent = core.answer(word.value) || notFound;
        word.value = '';
        showOk();
    });
    document.documentElement.dataset.ready = '';

    // The tab's page says which site it is; a page with no content script
    // (the browser's own) has no switch.
    const [tab] = await api.tabs.query({ active: true, currentWindow: true });
    let site = null;
    try {
        site = tab ? await api.tabs.sendMessage(tab.id, 'lumvarda-site') : null;
    } catch {
        site = null;
    }
    if (typeof site !== 'string')
        return;
    const toggle = document.getElementById('site');
    const { offSites = [] } = await api.storage.local.get('offSites');
    document.getElementById('site-name').textContent = site;
    toggle.checked = !offSites.includes(site);
    document.getElementById('site-row').hidden = false;
    toggle.addEventListener('change', async () => {
        const { offSites: now = [] } = await api.storage.local.get('offSites');
        const others = now.filter((name) => name !== site);
        await api.storage.local.set({ offSites: toggle.checked ? others : [...others, site] });
    });
})();
