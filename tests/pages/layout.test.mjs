// Every page of every mode holds its texts and controls whole: at the Windows text sizes of
// 100, 125 and 150 % (a smaller viewport at a higher pixel ratio), with a 250-character
// folder and an error of several hundred characters, and with a large minimum font size.
// The check itself (layout_check.mjs) knows no element by name.
import { readdirSync } from 'node:fs';
import { mkdtemp, mkdir, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe } from 'node:test';
import { chromium } from 'playwright-core';
import {
  assert, assertHealthy, FRESH_STATE, openSetupPage, test, uiTest, useBrowser,
  REPO,
} from './harness.mjs';
import { layoutFaults, scrollingBoxes } from './layout_check.mjs';
import { MODES, walk } from './modes.mjs';

const env = useBrowser();

// 250 characters, ending in the product folder as a chosen folder does.
const LONG_DIR = `C:\\Users\\Ada\\${'Very Long Folder Name\\'.repeat(11)}`.slice(0, 240) + '\\Gloamrift';
const LONG_FAILURE = `Couldn't create ${LONG_DIR}\\Data\\Cards\\${'a'.repeat(90)}.pak: `
  + 'The system cannot find the path specified. (os error 3) '
  + 'The folder may be on a drive that is no longer attached, or its name may be longer than the system allows.';

const stateWithLongDir = (state) => ({ ...state, default_dir: LONG_DIR, existing_dir: state.existing_dir && LONG_DIR });

// The page's own transitions and loops are stilled: only where things end up is judged, and
// the walk need not wait for each fade. (A constructed sheet: the page's policy admits no
// inline style.)
function stillPage() {
  document.addEventListener('DOMContentLoaded', () => {
    const sheet = new CSSStyleSheet();
    sheet.replaceSync('*, *::before, *::after { transition: none !important; animation: none !important; }');
    document.adoptedStyleSheets = [...document.adoptedStyleSheets, sheet];
  });
}

// Every page of the mode, once each: the pages before the work, progress with a stage label,
// the error page with LONG_FAILURE, then done (shown directly: its texts are filled at start).
// The first page shows all it says at once, without scrolling, unless `firstScrolls`.
async function checkEveryPage(ui, mode, { firstScrolls = false } = {}) {
  const { command } = MODES[mode];
  const faults = [];
  const seen = [];
  const check = async (name) => {
    await ui.onPage(name);
    await ui.settled();
    seen.push(name);
    for (const fault of await ui.page.evaluate(layoutFaults)) faults.push(`${name}: ${fault}`);
    if (seen.length === 1 && !firstScrolls) {
      for (const fault of await ui.page.evaluate(scrollingBoxes)) faults.push(`${name}, the first page, scrolls: ${fault}`);
    }
  };
  await walk(ui, mode, check);
  await ui.waitForCall(command);
  await ui.emit('progress', { pct: 62, label: mode === 'uninstall' ? 'Removing the game' : 'Binding the cards' });
  await check('progress');
  await ui.fail(command, LONG_FAILURE);
  await check('error');
  await ui.page.evaluate(() => window.__setup.show('done'));
  await check('done');
  assert.deepEqual(seen.slice(-3), ['progress', 'error', 'done']);
  return faults;
}

describe('layout at each text size', () => {
  for (const textScale of [1, 1.25, 1.5]) {
    for (const [mode, m] of Object.entries(MODES)) {
      uiTest(env, `every ${mode} page holds its texts at ${textScale * 100} %`,
        { bridge: stateWithLongDir(m.state), textScale, init: stillPage }, async (ui) => {
          assert.deepEqual(await checkEveryPage(ui, mode), []);
        });
    }
  }
});

// The longer texts and other scripts of other languages, each at every text size: the
// pseudo-language (English made about 40 % longer, accented) and every real language. The
// pseudo-language, longer than any translation on purpose, may need its first page to scroll.
describe('layout in every language', () => {
  const CATALOGUES = readdirSync(join(REPO, 'setup-ui/lang')).filter((f) => f.endsWith('.json'))
    .map((f) => f.slice(0, -'.json'.length));
  const runs = ['qps-ploc', ...CATALOGUES.filter((tag) => tag !== 'en')]
    .flatMap((lang) => [1, 1.25, 1.5].map((textScale) => [lang, textScale]));
  for (const [lang, textScale] of runs) {
    for (const [mode, m] of Object.entries(MODES)) {
      uiTest(env, `${lang}: every ${mode} page holds its texts at ${textScale * 100} %`,
        { bridge: { ...stateWithLongDir(m.state), lang }, textScale, init: stillPage }, async (ui) => {
          assert.equal(await ui.page.evaluate(() => document.documentElement.lang), lang);
          assert.deepEqual(await checkEveryPage(ui, mode, { firstScrolls: lang === 'qps-ploc' }), []);
        });
    }
  }
});

// The check finds what it is for: each fixture breaks one page the way a longer text or a
// larger text size would.
describe('the layout check', () => {
  const breakages = [
    ['a wordmark wider than its column', () => { document.querySelector('.wordmark').style.fontSize = '90px'; },
      /h1\.wordmark.*(wide|leaves)/],
    ['a button pushed out of the panel', () => {
      document.querySelector('#w-next').style.marginRight = '-120px';
    }, /button#w-next.* leaves/],
    ['a label cut by its button', () => {
      const next = document.querySelector('#w-next');
      next.style.minWidth = '0';
      next.style.width = '40px';
      next.style.whiteSpace = 'nowrap';
    }, /#w-next.*(wide|leaves)/],
    ['a step name cut short', () => {
      document.querySelector('#steps li.on span').textContent = 'An exceedingly long step name that no pill can hold';
    }, /#steps|ol|li|span.*(wide|leaves)/],
    ['a character alone on the last line of a heading', () => {
      const heading = document.querySelector('#w-h');
      heading.style.width = '5.5em';
      heading.textContent = 'あいうえおか';
    }, /h2#w-h leaves "か" alone on a line/],
    ['a Korean word broken between two syllables', () => {
      const body = document.querySelector('#w-p');
      body.lang = 'ko';
      body.style.wordBreak = 'normal';
      body.style.width = '4em';
      body.textContent = '업데이트합니다';
    }, /p#w-p breaks a Korean word/],
    ['the brand in Turkish capitals', () => {
      const next = document.querySelector('#w-next');
      next.lang = 'tr';
      next.textContent = 'Gloamrift’i başlat';
    }, /button#w-next.* spells the brand GLOAMRİFT/],
  ];
  for (const [what, breakIt, expected] of breakages) {
    uiTest(env, `reports ${what}`, { bridge: FRESH_STATE, init: stillPage }, async (ui) => {
      assert.deepEqual(await ui.page.evaluate(layoutFaults), [], 'the welcome page is sound');
      await ui.page.evaluate(breakIt);
      const faults = await ui.page.evaluate(layoutFaults);
      assert.ok(faults.some((f) => expected.test(f)), faults.join('\n'));
    });
  }
});

describe('the scrolling check', () => {
  uiTest(env, 'reports a first page that must scroll', { bridge: FRESH_STATE, init: stillPage }, async (ui) => {
    assert.deepEqual(await ui.page.evaluate(scrollingBoxes), [], 'the welcome page shows all at once');
    await ui.page.evaluate(() => { document.querySelector('#w-p').style.paddingBottom = '400px'; });
    assert.match((await ui.page.evaluate(scrollingBoxes)).join('\n'), /div\[welcome\]: content \d+px high/);
  });
});

// A person who asked the browser for large type: Chromium's minimum font size, set in a
// profile of the test's own.
describe('layout with a large minimum font size', () => {
  const MINIMUM = 20;
  const own = {};
  before(async () => {
    own.profile = await mkdtemp(join(tmpdir(), 'gloamrift-minfont-'));
    await mkdir(join(own.profile, 'Default'));
    await writeFile(join(own.profile, 'Default', 'Preferences'), JSON.stringify({
      webkit: { webprefs: { minimum_font_size: MINIMUM, minimum_logical_font_size: MINIMUM } },
    }));
    own.context = await chromium.launchPersistentContext(own.profile, {
      executablePath: '/usr/bin/chromium',
      args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking'],
      viewport: { width: 960, height: 600 },
      reducedMotion: 'reduce',
    });
  });
  after(async () => {
    await own.context?.close();
    if (own.profile) await rm(own.profile, { recursive: true, force: true });
  });

  for (const [mode, m] of Object.entries(MODES)) {
    test(`every ${mode} page holds its texts`, async () => {
      const page = await own.context.newPage();
      try {
        const ui = await openSetupPage(env, page, { bridge: stateWithLongDir(m.state), init: stillPage });
        assert.equal(await page.$eval('.btn', (el) => parseFloat(getComputedStyle(el).fontSize)), MINIMUM,
          'the minimum is in force');
        // Type this large may need the first page to scroll; its buttons stay in view.
        assert.deepEqual(await checkEveryPage(ui, mode, { firstScrolls: true }), []);
        await assertHealthy(ui);
      } finally {
        await page.close();
      }
    });
  }
});
