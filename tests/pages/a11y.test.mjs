// The pages for people who use a screen reader, the keyboard alone or a high-contrast theme:
// an axe audit of every page of every mode, keyboard-only walks of the flows, and a picture
// of every page in forced colours with each control checked to stand out.
import { mkdir } from 'node:fs/promises';
import { join } from 'node:path';
import { describe } from 'node:test';
import AxeBuilder from '@axe-core/playwright';
import { assert, FRESH_STATE, REPO, uiTest, useBrowser } from './harness.mjs';
import { MODES, visitEveryPage } from './modes.mjs';

const env = useBrowser();
const OUT = join(REPO, 'build', 'ui-screenshots', 'forced-colors');

// English, and one language each of the Latin, Cyrillic and East Asian scripts.
describe('axe audit', () => {
  for (const [lang, [mode, m]] of [
    ...Object.entries(MODES).map((entry) => ['en', entry]),
    ...['pl', 'ru', 'ja'].flatMap((tag) => Object.entries(MODES).map((entry) => [tag, entry])),
  ]) {
    uiTest(env, `finds nothing serious on any ${mode} page in ${lang}`, { bridge: { ...m.state, lang } }, async (ui) => {
      const audited = [];
      await visitEveryPage(ui, mode, async (name) => {
        const { violations } = await new AxeBuilder({ page: ui.page }).options({ resultTypes: ['violations'] }).analyze();
        const grave = violations.filter((v) => v.impact === 'serious' || v.impact === 'critical')
          .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
        assert.deepEqual(grave, [], `${lang} ${mode} ${name}`);
        audited.push(name);
      });
      assert.deepEqual(audited.slice(-3), ['progress', 'error', 'done']);
    });
  }
});

describe('page semantics', () => {
  uiTest(env, 'has the landmarks, one h1, the shown page\'s h2 and named window buttons', { bridge: FRESH_STATE }, async (ui) => {
    const { page } = ui;
    const count = (role, options) => page.getByRole(role, options).count();
    assert.deepEqual([await count('banner'), await count('main'), await count('contentinfo')], [1, 1, 1]);
    assert.equal(await page.getByRole('heading', { level: 1 }).textContent(), 'GLOAMRIFT');
    assert.deepEqual(await page.getByRole('heading', { level: 2 }).allTextContents(), ['Begin your journey'],
      'only the shown page is in the accessibility tree');
    assert.equal(await count('button', { name: 'Minimize', exact: true }), 1);
    assert.equal(await count('button', { name: 'Close', exact: true }), 1);
  });

  // What a screen reader is told, from the browser's own accessibility tree: a name on a
  // plain <pre> would be dropped, a named region is announced.
  uiTest(env, 'the licence box is a region named for the licence, holding its text', { bridge: FRESH_STATE }, async (ui) => {
    await ui.page.evaluate(() => window.__setup.show('license'));
    await ui.onPage('license');
    const cdp = await ui.page.context().newCDPSession(ui.page);
    const { root } = await cdp.send('DOM.getDocument');
    const { nodeId } = await cdp.send('DOM.querySelector', { nodeId: root.nodeId, selector: '#lic' });
    const { nodes } = await cdp.send('Accessibility.getPartialAXTree', { nodeId, fetchRelatives: false });
    assert.deepEqual({ role: nodes[0].role.value, name: nodes[0].name.value }, { role: 'region', name: 'License text' });
    const region = ui.page.getByRole('region', { name: 'License text' });
    assert.equal(await region.textContent(), FRESH_STATE.license);
    await ui.page.keyboard.press('Tab');
    assert.equal(await ui.page.evaluate(() => document.activeElement.id), 'lic', 'the region takes the focus, to scroll by keys');
  });

  uiTest(env, 'the bar is a progressbar whose value follows the reports, a failure an alert', { bridge: MODES.update.state }, async (ui) => {
    await ui.click('#w-next');
    await ui.waitForCall('install');
    await ui.onPage('progress');
    const bar = () => ui.page.$eval('.bar', (el) => Object.fromEntries(
      ['role', 'aria-labelledby', 'aria-valuemin', 'aria-valuemax', 'aria-valuenow', 'aria-valuetext']
        .map((name) => [name, el.getAttribute(name)])));
    await ui.emit('progress', { pct: 37.6, label: 'Binding the cards' });
    assert.deepEqual(await bar(), {
      role: 'progressbar', 'aria-labelledby': 'p-h', 'aria-valuemin': '0', 'aria-valuemax': '100',
      'aria-valuenow': '38', 'aria-valuetext': '38%, Binding the cards',
    });
    await ui.emit('progress', { pct: 50, label: '' });
    assert.equal((await bar())['aria-valuetext'], '50%, Binding the cards', 'a report without label keeps it');
    assert.equal(await ui.page.getAttribute('#p-label', 'aria-live'), 'polite');

    // The live label is rewritten, and so announced, only when the stage changes.
    await ui.page.evaluate(() => {
      window.__rewrites = [];
      new MutationObserver(() => window.__rewrites.push(document.querySelector('#p-label').textContent))
        .observe(document.querySelector('#p-label'), { childList: true, characterData: true, subtree: true });
    });
    for (const [pct, label] of [[51, 'Binding the cards'], [52, 'Binding the cards'], [60, 'Awakening the Starborn']]) {
      await ui.emit('progress', { pct, label });
    }
    await ui.idle();
    assert.deepEqual(await ui.page.evaluate(() => window.__rewrites), ['Awakening the Starborn']);

    await ui.fail('install', 'Couldn\'t write the game');
    await ui.onPage('error');
    assert.deepEqual(await ui.page.getByRole('alert').allTextContents(), ['Couldn\'t write the game']);
  });

  uiTest(env, 'the step indicator names the current step and the steps done', { bridge: FRESH_STATE }, async (ui) => {
    await ui.page.evaluate(() => window.__setup.show('dest'));
    await ui.onPage('dest');
    const spoken = await ui.page.$$eval('#steps li', (items) => items.map((li) => ({
      current: li.getAttribute('aria-current'),
      text: Array.from(li.children).filter((el) => el.getAttribute('aria-hidden') !== 'true')
        .map((el) => el.textContent).join(''),
    })));
    assert.deepEqual(spoken, [
      { current: null, text: 'Welcome (done)' },
      { current: null, text: 'License (done)' },
      { current: 'step', text: 'Destination' },
      { current: null, text: 'Install' },
      { current: null, text: 'Play' },
    ]);
    assert.equal(await ui.page.getAttribute('#steps', 'aria-label'), 'Setup steps');
  });
});

// Keyboard-only walks: each row is a key and the element that must have the focus after it
// (its id, or the text of a button without one). Every control reached shows a focus ring.
function focusedName() {
  const el = document.activeElement;
  return el.id || el.textContent.trim();
}

function focusRingShown() {
  const el = document.activeElement;
  const drawn = el.matches('.chk input') ? el.nextElementSibling : el;
  const style = getComputedStyle(drawn);
  if (el.matches('.path input')) return style.boxShadow !== 'none';
  return style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) > 0;
}

async function keyWalk(ui, rows) {
  for (const [key, expected, page] of rows) {
    await ui.page.keyboard.press(key);
    if (page) await ui.onPage(page);
    assert.equal(await ui.page.evaluate(focusedName), expected, `after ${key}`);
    if (key === 'Tab') assert.ok(await ui.page.evaluate(focusRingShown), `focus ring on ${expected}`);
  }
}

describe('keyboard alone', () => {
  uiTest(env, 'walks the install flow', { bridge: FRESH_STATE }, async (ui) => {
    assert.equal(await ui.page.evaluate(focusedName), 'w-h', 'the first page takes the focus');
    await keyWalk(ui, [
      ['Tab', 'Cancel'], ['Tab', 'w-next'], ['Enter', 'License agreement', 'license'],
      ['Tab', 'lic'], ['Tab', 'lic-ok'], ['Space', 'lic-ok'], ['Tab', 'Back'], ['Tab', 'l-next'], ['Enter', 'Choose your sanctum', 'dest'],
      ['Tab', 'dir'], ['Tab', 'browse'], ['Tab', 'o-desk'], ['Space', 'o-desk'], ['Tab', 'o-start'],
      ['Tab', 'Back'], ['Tab', 'd-next'], ['Enter', 'p-h', 'progress'],
    ]);
    assert.deepEqual(await ui.waitForCall('install'), { dir: FRESH_STATE.default_dir, desktop: false, startmenu: true });
    await ui.answer('install', null);
    await ui.onPage('done');
    await keyWalk(ui, [['Tab', 'z-launch'], ['Enter', 'z-launch']]);
    assert.deepEqual(await ui.waitForCall('launch'), { dir: FRESH_STATE.default_dir });
  });

  uiTest(env, 'walks the uninstall flow', { bridge: MODES.uninstall.state }, async (ui) => {
    assert.equal(await ui.page.evaluate(focusedName), 'Leave Veyloria?');
    await keyWalk(ui, [['Tab', 'u-data'], ['Space', 'u-data'], ['Tab', 'Cancel'], ['Tab', 'u-go'], ['Enter', 'p-h', 'progress']]);
    assert.deepEqual(await ui.waitForCall('uninstall'), { removeData: true });
    await ui.answer('uninstall', null);
    await ui.onPage('done');
    await keyWalk(ui, [['Tab', 'z-close'], ['Enter', 'z-close']]);
    assert.deepEqual(await ui.waitForCall('quit'), {});
  });

  uiTest(env, 'reaches the window buttons with a visible ring', { bridge: FRESH_STATE }, async (ui) => {
    await keyWalk(ui, [['Shift+Tab', 'wclose'], ['Shift+Tab', 'wmin'], ['Enter', 'wmin']]);
    assert.ok(await ui.page.evaluate(focusRingShown));
    await ui.waitForCall('minimize');
  });

  // Escape is the page's Cancel or Back, and nothing where the page has neither.
  const escapes = [
    ['install', 'welcome', null, 'quit'],
    ['install', 'license', 'welcome', null],
    ['install', 'dest', 'license', null],
    ['uninstall', 'unconfirm', null, 'quit'],
    ['install', 'progress', 'progress', null],
    ['install', 'error', 'error', null],
    ['install', 'done', 'done', null],
  ];
  for (const [mode, from, to, command] of escapes) {
    uiTest(env, `Escape on the ${from} page ${command ? `sends ${command}` : `shows ${to}`}`, { bridge: MODES[mode].state }, async (ui) => {
      await ui.page.evaluate((steps) => { for (const pg of steps) window.__setup.show(pg); }, from === 'dest' ? ['license', 'dest'] : [from]);
      await ui.onPage(from);
      await ui.page.keyboard.press('Escape');
      if (command) assert.deepEqual(await ui.waitForCall(command), {});
      else await ui.onPage(to);
      await ui.idle();
      assert.deepEqual(await ui.calls('quit'), command ? [{ command: 'quit', args: {} }] : []);
      if (!command) assert.deepEqual(await ui.shown(), [to]);
    });
  }
});

// Draws the capture in a blank page and measures, for each probe, the largest colour distance
// (sum of the channel differences) between its reference pixel and any of its pixels.
async function measure(ui, png, probes) {
  const scratch = await ui.page.context().newPage();
  try {
    return await scratch.evaluate(async ([data, list]) => {
      const bytes = Uint8Array.from(atob(data), (c) => c.charCodeAt(0));
      const picture = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
      const canvas = new OffscreenCanvas(picture.width, picture.height);
      const ctx = canvas.getContext('2d');
      ctx.drawImage(picture, 0, 0);
      const { data: px, width } = ctx.getImageData(0, 0, picture.width, picture.height);
      const at = ([x, y]) => px.slice((y * width + x) * 4, (y * width + x) * 4 + 3);
      const distance = (a, b) => a.reduce((sum, v, k) => sum + Math.abs(v - b[k]), 0);
      return list.map(({ ref, points }) => Math.max(...points.map((p) => distance(at(ref), at(p)))));
    }, [png.toString('base64'), probes]);
  } finally {
    await scratch.close();
  }
}

// For each control on the shown page: its four edges against the background just outside,
// for a window button its icon against the button's corner, and the bar's fill against its
// empty track.
function controlProbes() {
  const round = Math.floor;
  const probes = [];
  const edges = (el, name) => {
    const r = el.getBoundingClientRect();
    const midX = round(r.left + r.width / 2);
    const midY = round(r.top + r.height / 2);
    // The 1px edge may straddle two pixels: look at the three pixels at and inside each side.
    const [left, right, top, bottom] = [round(r.left), round(r.right), round(r.top), round(r.bottom)];
    const inward = [0, 1, 2];
    probes.push(
      { name: `${name} left`, ref: [left - 4, midY], points: inward.map((d) => [left + d, midY]) },
      { name: `${name} right`, ref: [right + 4, midY], points: inward.map((d) => [right - d, midY]) },
      { name: `${name} top`, ref: [midX, top - 4], points: inward.map((d) => [midX, top + d]) },
      { name: `${name} bottom`, ref: [midX, bottom + 4], points: inward.map((d) => [midX, bottom - d]) },
    );
  };
  const page = document.querySelector('.pg.on');
  for (const el of page.querySelectorAll('button, .path input, .scroll, .bar')) {
    if (el.offsetParent) edges(el, el.id || el.textContent.trim() || el.className);
  }
  for (const box of page.querySelectorAll('.chk i')) edges(box, `box of ${box.previousElementSibling.id}`);
  for (const button of document.querySelectorAll('.winbtns button')) {
    const b = button.getBoundingClientRect();
    const icon = button.querySelector('svg').getBoundingClientRect();
    const points = [];
    for (let y = round(icon.top); y < icon.bottom; y++) {
      for (let x = round(icon.left); x < icon.right; x++) points.push([x, y]);
    }
    probes.push({ name: `${button.id} icon`, ref: [round(b.left) + 3, round(b.top) + 3], points });
  }
  const fill = page.querySelector('.fill');
  if (fill) {
    const bar = page.querySelector('.bar').getBoundingClientRect();
    const f = fill.getBoundingClientRect();
    const midY = round(bar.top + bar.height / 2);
    probes.push({ name: 'fill', ref: [round(bar.right) - 12, midY], points: [[round(f.left + f.width / 2), midY]] });
  }
  return probes;
}

describe('forced colours', () => {
  // Colour distance at which an edge or a mark stands out from what lies around it.
  const VISIBLE = 200;
  for (const [mode, m] of Object.entries(MODES)) {
    uiTest(env, `every ${mode} page keeps each control visible`, { bridge: m.state, forcedColors: 'active' }, async (ui) => {
      await mkdir(OUT, { recursive: true });
      let taken = 0;
      await visitEveryPage(ui, mode, async (name) => {
        taken += 1;
        const png = await ui.page.screenshot({ path: join(OUT, `${mode}-${taken}-${name}.png`) });
        const probes = await ui.page.evaluate(controlProbes);
        const distances = await measure(ui, png, probes);
        const faint = probes.map((p, k) => `${p.name} (${distances[k]})`).filter((_, k) => distances[k] < VISIBLE);
        assert.deepEqual(faint, [], `${mode} ${name}`);
      });
    });
  }
});
