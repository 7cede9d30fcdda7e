// A picture of every page of every run mode, in full motion, for people to look at:
// build/ui-screenshots/<mode>-<n>-<page>.png. The test walks each flow for real through a
// scripted bridge, so each picture shows what that mode really shows.
import { mkdir, stat } from 'node:fs/promises';
import { join } from 'node:path';
import { describe } from 'node:test';
import { assert, FRESH_STATE, REPO, uiTest, useBrowser } from './harness.mjs';

const env = useBrowser();
const OUT = join(REPO, 'build', 'ui-screenshots');

const UPDATE = { ...FRESH_STATE, mode: 'update', existing_dir: FRESH_STATE.default_dir, existing_version: '2.3.9.1' };
const MODES = {
  install: { state: FRESH_STATE, start: 'welcome', command: 'install' },
  update: { state: UPDATE, start: 'welcome', command: 'install' },
  reinstall: { state: { ...UPDATE, existing_version: FRESH_STATE.version }, start: 'welcome', command: 'install' },
  uninstall: { state: { ...UPDATE, mode: 'uninstall' }, start: 'unconfirm', command: 'uninstall' },
};

const FAILURE = 'Couldn\'t create C:\\Users\\Ada\\AppData\\Local\\Programs\\Gloamrift: '
  + 'Access is denied. (os error 5)';

async function snap(ui, mode, taken, name) {
  await ui.onPage(name);
  await ui.page.evaluate(() => document.fonts.ready);
  // Let the step pills and the bar finish their transitions.
  await ui.page.waitForTimeout(500);
  const file = join(OUT, `${mode}-${taken.length + 1}-${name}.png`);
  await ui.page.screenshot({ path: file });
  taken.push(file);
}

// From the mode's first page to the start of the work, photographing each page on the way.
async function walk(ui, mode, taken, photograph) {
  const shoot = (name) => (photograph ? snap(ui, mode, taken, name) : ui.onPage(name));
  if (mode === 'install') {
    await shoot('welcome');
    await ui.click('#w-next');
    await ui.onPage('license');
    // After Try again the acceptance is still ticked.
    if (!await ui.page.isChecked('#lic-ok')) await ui.click('label:has(#lic-ok)');
    await shoot('license');
    await ui.click('#l-next');
    await shoot('dest');
    await ui.click('#d-next');
  } else if (mode === 'uninstall') {
    await shoot('unconfirm');
    await ui.click('#u-go');
  } else {
    await shoot('welcome');
    await ui.click('#w-next');
  }
}

describe('screenshots', () => {
  for (const [mode, m] of Object.entries(MODES)) {
    uiTest(env, `of every ${mode} page`, { bridge: m.state, motion: 'no-preference' }, async (ui) => {
      await mkdir(OUT, { recursive: true });
      const taken = [];
      await walk(ui, mode, taken, true);
      await ui.waitForCall(m.command);
      await ui.emit('progress', { pct: 62, label: mode === 'uninstall' ? 'Removing the game' : 'Binding the cards' });
      await snap(ui, mode, taken, 'progress');

      await ui.fail(m.command, FAILURE);
      await snap(ui, mode, taken, 'error');

      await ui.click('#e-retry');
      await walk(ui, mode, taken, false);
      await ui.waitForCall(m.command, 2);
      await ui.answer(m.command, null);
      await snap(ui, mode, taken, 'done');

      for (const file of taken) assert.ok((await stat(file)).size > 10_000, `${file} holds a picture`);
    });
  }
});
