// Preview stand-in for the installer's bridge object, so the pages can be opened and walked
// through in an ordinary browser. Inside the installer window.setupHost already exists and
// this script does nothing.
//
// The query parameter "mode" picks the run to imitate: install (the default), update,
// reinstall (an update over the very same version) or uninstall. The query parameter "lang"
// is the language the installer would name (a catalogue tag such as de, ja or qps-ploc;
// default en); only this stand-in reads it, the page takes its language from get_state.
'use strict';

(() => {
  if (window.setupHost) return;

  const VERSION = '0.1.5.22';
  const RUNS = {
    install: { mode: 'install', existing: '0.1.5.21' },
    update: { mode: 'update', existing: '0.1.5.21' },
    reinstall: { mode: 'update', existing: VERSION },
    uninstall: { mode: 'uninstall', existing: '0.1.5.21' },
  };
  const query = new URLSearchParams(window.location.search);
  const run = RUNS[query.get('mode')] || RUNS.install;
  const lang = query.get('lang') || 'en';

  const listeners = new Map();

  function emit(event, payload) {
    for (const handler of listeners.get(event) || []) handler({ payload });
  }

  async function licenseText() {
    try {
      const reply = await fetch('../LICENSE.txt');
      if (!reply.ok) throw new Error(`HTTP ${reply.status}`);
      return await reply.text();
    } catch {
      return 'GLOAMRIFT - END USER LICENSE AGREEMENT';
    }
  }

  async function getState() {
    return {
      version: VERSION,
      mode: run.mode,
      default_dir: 'C:\\Users\\Player\\AppData\\Local\\Programs\\Gloamrift',
      existing_dir: null,
      existing_version: run.existing,
      license: await licenseText(),
      size_mb: 58.4,
      data_dir: '',
      lang,
    };
  }

  function stepLabel(pct) {
    if (pct < 30) return 'Unsealing Veyloria';
    if (pct < 55) return 'Binding the cards';
    return 'Awakening the Starborn';
  }

  // Reports 0 to 100 in steps of 2, one every 90 ms, then succeeds.
  function pretendWork() {
    return new Promise((resolve) => {
      let pct = 0;
      const report = () => {
        emit('progress', { pct, label: stepLabel(pct) });
        if (pct >= 100) {
          resolve(null);
          return;
        }
        pct += 2;
        setTimeout(report, 90);
      };
      setTimeout(report, 90);
    });
  }

  window.setupHost = {
    invoke(command) {
      if (command === 'get_state') return getState();
      if (command === 'install' || command === 'uninstall') return pretendWork();
      return Promise.resolve(null);
    },
    listen(event, handler) {
      if (!listeners.has(event)) listeners.set(event, new Set());
      listeners.get(event).add(handler);
      return Promise.resolve(() => {});
    },
    minimize() {},
  };
})();
