// The pages with nothing but mock.js behind them, as in a plain browser: every run mode of
// the preview stub walks through to the done page.
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { describe } from 'node:test';
import { assert, REPO, uiTest, useBrowser } from './harness.mjs';

const env = useBrowser();

async function install(ui) {
  await ui.click('#w-next');
  await ui.onPage('license');
  await ui.click('label:has(#lic-ok)');
  await ui.click('#l-next');
  await ui.onPage('dest');
  await ui.click('#d-next');
}

const MODES = [
  { query: '', start: 'welcome', go: install, done: 'Gloamrift is ready' },
  { query: '?mode=install', start: 'welcome', go: install, done: 'Gloamrift is ready' },
  { query: '?mode=update', start: 'welcome', go: (ui) => ui.click('#w-next'), button: 'Update', done: 'Gloamrift is updated' },
  { query: '?mode=reinstall', start: 'welcome', go: (ui) => ui.click('#w-next'), button: 'Reinstall', done: 'Gloamrift is updated' },
  { query: '?mode=uninstall', start: 'unconfirm', go: (ui) => ui.click('#u-go'), done: 'Farewell, for now' },
  { query: '?mode=sideways', start: 'welcome', go: install, done: 'Gloamrift is ready' },
];

describe('preview stub', () => {
  for (const m of MODES) {
    uiTest(env, `walks to done with ${m.query || 'no mode'}`, { motion: 'no-preference', query: m.query }, async (ui) => {
      await ui.onPage(m.start);
      if (m.button) assert.equal(await ui.text('#w-next'), m.button);
      await m.go(ui);
      await ui.onPage('progress');
      await ui.page.waitForSelector('.pg.on[data-pg="done"]', { timeout: 60_000 });
      assert.equal(await ui.text('#z-h'), m.done);
      assert.equal(await ui.text('#p-pct'), '100%');
      assert.equal(await ui.text('#p-label'), 'Awakening the Starborn');
    });
  }

  uiTest(env, 'shows the repository licence text', {}, async (ui) => {
    const licence = await readFile(join(REPO, 'LICENSE.txt'), 'utf8');
    assert.equal(await ui.text('#lic'), licence);
    assert.equal(await ui.text('#foot-ver'), 'Gloamrift v0.1.5.22');
  });
});
