// Every run mode the pages know, and a walk through every page of one, error page included,
// for the tests that look at each page in turn (screenshots, audits).
import { FRESH_STATE } from './harness.mjs';

const UPDATE = { ...FRESH_STATE, mode: 'update', existing_dir: FRESH_STATE.default_dir, existing_version: '2.3.9.1' };

export const MODES = {
  install: { state: FRESH_STATE, command: 'install' },
  update: { state: UPDATE, command: 'install' },
  reinstall: { state: { ...UPDATE, existing_version: FRESH_STATE.version }, command: 'install' },
  uninstall: { state: { ...UPDATE, mode: 'uninstall' }, command: 'uninstall' },
};

const FAILURE = 'Couldn\'t create C:\\Users\\Ada\\AppData\\Local\\Programs\\Gloamrift: '
  + 'Access is denied. (os error 5)';

// From the mode's first page to the start of the work, calling visit on each page on the way.
export async function walk(ui, mode, visit) {
  if (mode === 'install') {
    await visit('welcome');
    await ui.click('#w-next');
    await ui.onPage('license');
    // After Try again the acceptance is still ticked.
    if (!await ui.page.isChecked('#lic-ok')) await ui.click('label:has(#lic-ok)');
    await visit('license');
    await ui.click('#l-next');
    await visit('dest');
    await ui.click('#d-next');
  } else if (mode === 'uninstall') {
    await visit('unconfirm');
    await ui.click('#u-go');
  } else {
    await visit('welcome');
    await ui.click('#w-next');
  }
}

// Walks the mode through its pages, the work under way, a failure, Try again and a success,
// and calls visit(name) once each page is shown and settled: the pages before the work, then
// progress, error and done.
export async function visitEveryPage(ui, mode, visit) {
  const { command } = MODES[mode];
  const settled = async (name) => {
    await ui.onPage(name);
    await ui.settled();
    await visit(name);
  };
  await walk(ui, mode, settled);
  await ui.waitForCall(command);
  await ui.emit('progress', { pct: 62, label: mode === 'uninstall' ? 'Removing the game' : 'Binding the cards' });
  await settled('progress');

  await ui.fail(command, FAILURE);
  await settled('error');

  await ui.click('#e-retry');
  await walk(ui, mode, (name) => ui.onPage(name));
  await ui.waitForCall(command, 2);
  await ui.answer(command, null);
  await settled('done');
}
