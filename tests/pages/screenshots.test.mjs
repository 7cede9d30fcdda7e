// A picture of every page of every run mode, in full motion, for people to look at:
// build/ui-screenshots/<mode>-<n>-<page>.png. The test walks each flow for real through a
// scripted bridge, so each picture shows what that mode really shows.
import { mkdir, stat } from 'node:fs/promises';
import { join } from 'node:path';
import { describe } from 'node:test';
import { assert, REPO, uiTest, useBrowser } from './harness.mjs';
import { MODES, visitEveryPage } from './modes.mjs';

const env = useBrowser();
const OUT = join(REPO, 'build', 'ui-screenshots');

describe('screenshots', () => {
  for (const [mode, m] of Object.entries(MODES)) {
    uiTest(env, `of every ${mode} page`, { bridge: m.state, motion: 'no-preference' }, async (ui) => {
      await mkdir(OUT, { recursive: true });
      const taken = [];
      await visitEveryPage(ui, mode, async (name) => {
        const file = join(OUT, `${mode}-${taken.length + 1}-${name}.png`);
        await ui.page.screenshot({ path: file });
        taken.push(file);
      });
      for (const file of taken) assert.ok((await stat(file)).size > 10_000, `${file} holds a picture`);
    });
  }
});
