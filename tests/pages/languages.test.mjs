// The pages in every language: the language is the one get_state names, the document says
// which it is (for screen readers), and every marked text, accessible name and stage label
// comes from that language's catalogue. The markup's own English is en.json's.
import { execFileSync } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe } from 'node:test';
import { pseudoCatalogue } from './chromium.mjs';
import { assert, FRESH_STATE, REPO, uiTest, useBrowser } from './harness.mjs';

const env = useBrowser();

const LANG_DIR = join(REPO, 'setup-ui/lang');
const read = (tag) => JSON.parse(readFileSync(join(LANG_DIR, `${tag}.json`), 'utf8'));
const ENGLISH = read('en');
const CATALOGUES = Object.fromEntries([
  ...readdirSync(LANG_DIR).filter((f) => f.endsWith('.json')).map((f) => f.slice(0, -5)).map((tag) => [tag, read(tag)]),
  ['qps-ploc', JSON.parse(pseudoCatalogue())],
]);

// What the page shows for a key: the language's text over English, placeholders as they are.
const textOf = (tag, key) => CATALOGUES[tag].texts[key] ?? ENGLISH.texts[key];

// Every marked text and accessible name of the document, with its key.
function marked(page) {
  return page.evaluate(() => ({
    lang: document.documentElement.lang,
    title: document.title,
    texts: Array.from(document.querySelectorAll('[data-t]'), (el) => [el.dataset.t, el.textContent]),
    labels: Array.from(document.querySelectorAll('[data-t-label]'), (el) => [el.dataset.tLabel, el.getAttribute('aria-label')]),
    licenceNote: { hidden: document.querySelector('#l-lang').hidden, describes: document.querySelector('#lic').getAttribute('aria-describedby') },
  }));
}

describe('languages', () => {
  uiTest(env, 'the markup holds en.json\'s texts before any catalogue is applied', { bridge: null }, async (ui) => {
    const shown = await marked(ui.page);
    assert.equal(shown.lang, 'en');
    assert.equal(shown.title, ENGLISH.texts.setup_title);
    for (const [key, text] of [...shown.texts, ...shown.labels]) assert.equal(text, ENGLISH.texts[key], key);
  });

  for (const tag of Object.keys(CATALOGUES)) {
    uiTest(env, `${tag}: every marked text, name and the document's language`, { query: `?lang=${tag}` }, async (ui) => {
      const shown = await marked(ui.page);
      assert.equal(shown.lang, tag);
      assert.equal(shown.title, textOf(tag, 'setup_title'));
      for (const [key, text] of [...shown.texts, ...shown.labels]) assert.equal(text, textOf(tag, key), key);
      // The licence stays English: every other language says so beside it.
      assert.deepEqual(shown.licenceNote, tag === 'en' ? { hidden: true, describes: null } : { hidden: false, describes: 'l-lang' });
      const steps = await ui.steps();
      assert.deepEqual(steps.map((s) => s.label),
        ['step_welcome', 'step_license', 'step_dest', 'step_progress', 'step_done'].map((k) => textOf(tag, k)));
    });
  }

  uiTest(env, 'a language without a catalogue is English', { query: '?lang=xx-YY' }, async (ui) => {
    const shown = await marked(ui.page);
    assert.equal(shown.lang, 'en');
    assert.equal(await ui.text('#w-h'), ENGLISH.texts.welcome_heading);
    // The one failure to be had: the missing catalogue itself.
    assert.deepEqual(ui.errors.splice(0), ['console: Failed to load resource: the server responded with a status of 404 (Not Found)']);
  });

  uiTest(env, 'a tag that is no tag is not fetched', { query: '?lang=../index' }, async (ui) => {
    assert.equal((await marked(ui.page)).lang, 'en');
  });

  uiTest(env, 'stage labels arrive in English and show in the page\'s language', { bridge: { ...FRESH_STATE, lang: 'qps-ploc' } }, async (ui) => {
    const pseudo = CATALOGUES['qps-ploc'];
    await ui.click('#w-next');
    await ui.click('label:has(#lic-ok)');
    await ui.click('#l-next');
    await ui.onPage('dest');
    await ui.click('#d-next');
    await ui.waitForCall('install');
    assert.equal(await ui.text('#p-label'), pseudo.texts.preparing);
    await ui.emit('progress', { pct: 37.6, label: 'Binding the cards' });
    assert.equal(await ui.text('#p-label'), pseudo.stages['Binding the cards']);
    const valueText = await ui.page.getAttribute('.bar', 'aria-valuetext');
    assert.equal(valueText, pseudo.texts.progress_value
      .replace('{pct}', await ui.text('#p-pct')).replace('{stage}', pseudo.stages['Binding the cards']));
    await ui.emit('progress', { pct: 40, label: 'A stage of tomorrow' });
    assert.equal(await ui.text('#p-label'), 'A stage of tomorrow');
  });
});

// A right-to-left language mirrors the window as Windows mirrors a right-to-left program:
// every side swapped, the bar filling from the right, while folders, versions and the
// English licence keep their own direction and the numbers are Arabic-Indic, as Arabic
// Windows shows them.
describe('right to left', () => {
  const ARABIC = { ...FRESH_STATE, lang: 'ar' };
  const boxes = (page, selectors) => page.evaluate((list) => Object.fromEntries(list.map((s) => {
    const r = document.querySelector(s).getBoundingClientRect();
    return [s, { left: r.left, right: r.right, width: r.width }];
  })), selectors);

  for (const tag of Object.keys(CATALOGUES)) {
    uiTest(env, `${tag}: the document's direction`, { bridge: { ...FRESH_STATE, lang: tag } }, async (ui) => {
      assert.equal(await ui.page.evaluate(() => document.documentElement.dir), tag === 'ar' ? 'rtl' : 'ltr');
    });
  }

  uiTest(env, 'ar: the title bar, the columns, the steps, the facts and the buttons mirrored', { bridge: ARABIC }, async (ui) => {
    await ui.onPage('welcome');
    const b = await boxes(ui.page, ['.brand', '.winbtns', '#wmin', '#wclose', '#hero', '#panel',
      '#steps li:nth-child(1)', '#steps li:nth-child(2)', '#steps li:nth-child(1) i', '#steps li:nth-child(1) span',
      '.facts li:first-child b', '#w-ver', '#w-next', '.pg.on [data-act="quit"]', '#foot-ver']);
    const width = await ui.page.evaluate(() => window.innerWidth);
    // The caption buttons at the left, close outermost; the brand at the right.
    assert.ok(b['.winbtns'].right < width / 2 && b['.brand'].left > width / 2, JSON.stringify(b));
    assert.ok(b['#wclose'].right <= b['#wmin'].left, 'close is left of minimise');
    assert.ok(b['#panel'].right <= b['#hero'].left, 'the panel is left of the hero');
    assert.ok(b['#steps li:nth-child(2)'].right <= b['#steps li:nth-child(1)'].left, 'the steps run from the right');
    assert.ok(b['#steps li:nth-child(1) span'].right <= b['#steps li:nth-child(1) i'].left, 'the label left of its badge');
    assert.ok(b['#w-ver'].right <= b['.facts li:first-child b'].left, 'the value left of its caption');
    assert.ok(b['#w-next'].right <= b['.pg.on [data-act="quit"]'].left, 'the primary button outermost, on the left');
    assert.ok(b['#foot-ver'].left > width / 2, 'the version at the right of the footer');
  });

  uiTest(env, 'ar: the bar fills from the right, its head and sparks at its left end', { bridge: ARABIC }, async (ui) => {
    await ui.click('#w-next');
    await ui.click('label:has(#lic-ok)');
    await ui.click('#l-next');
    await ui.onPage('dest');
    await ui.click('#d-next');
    await ui.waitForCall('install');
    await ui.emit('progress', { pct: 40, label: 'Binding the cards' });
    await ui.page.waitForFunction(() => document.getAnimations()
      .every((a) => !(a instanceof CSSTransition) || a.playState !== 'running'));
    const b = await boxes(ui.page, ['.bar', '#fill', '.head', '#p-label', '#p-pct']);
    assert.ok(Math.abs(b['#fill'].right - (b['.bar'].right - 1)) < 1, JSON.stringify(b));
    assert.ok(Math.abs(b['#fill'].width - 0.4 * (b['.bar'].width - 2)) < 1, JSON.stringify(b));
    assert.ok(Math.abs(b['.head'].left + 9 - b['#fill'].left) < 1, 'the head on the fill\'s left end');
    assert.ok(b['#p-pct'].right <= b['#p-label'].left, 'the percentage at the left, the stage at the right');
  });

  uiTest(env, 'ar: Arabic-Indic numbers; versions, folders and the licence left to right', { bridge: { ...ARABIC, mode: 'update', existing_version: '2.3.9.1', existing_dir: FRESH_STATE.default_dir } }, async (ui) => {
    await ui.onPage('welcome');
    const ar = CATALOGUES.ar.texts;
    const isolated = (value) => `\u2068${value}\u2069`;
    assert.equal(await ui.text('#w-size'), ar.size.replace('{size}', isolated('١٢٤٫٢')));
    assert.equal(await ui.text('#w-ver'), ar.version.replace('{version}', isolated('2.4.0.7')));
    assert.equal(await ui.text('#w-p'), ar.update_body.replace('{old}', isolated('2.3.9.1')).replace('{version}', isolated('2.4.0.7')));
    assert.equal(await ui.text('#foot-ver'), ar.footer_version.replace('{version}', isolated('2.4.0.7')));
    const directions = await ui.page.evaluate(() => ['#dir', '#lic'].map((s) => getComputedStyle(document.querySelector(s)).direction));
    assert.deepEqual(directions, ['ltr', 'ltr']);
    await ui.click('#w-next');
    await ui.waitForCall('install');
    await ui.emit('progress', { pct: 37.6, label: 'Binding the cards' });
    assert.match(await ui.text('#p-pct'), /^٣٨٪/);
  });

  uiTest(env, 'ar: Arabic in the system\'s Arabic face, the brand in its own', { bridge: ARABIC }, async (ui) => {
    await ui.onPage('welcome');
    const session = await ui.page.context().newCDPSession(ui.page);
    await session.send('DOM.enable');
    await session.send('CSS.enable');
    const { root } = await session.send('DOM.getDocument');
    const fontsOf = async (selector) => {
      const { nodeId } = await session.send('DOM.querySelector', { nodeId: root.nodeId, selector });
      const { fonts } = await session.send('CSS.getPlatformFontsForNode', { nodeId });
      return fonts.map((f) => f.familyName);
    };
    const families = await ui.page.evaluate(() => ['#w-h', '#w-p'].map((s) => getComputedStyle(document.querySelector(s)).fontFamily));
    for (const family of families) assert.match(family, /"Segoe UI", Tahoma/);
    // Without Segoe UI, a face of this machine that has the Arabic script draws it: no boxes
    // in place of letters. The brand in the title bar stays in the display face.
    const arabicFaces = execFileSync('fc-list', [':lang=ar', 'family'], { encoding: 'utf8' }).split(/[\n,]/).filter(Boolean);
    for (const selector of ['#w-h', '#w-p', '.pg.on [data-act="quit"]']) {
      const used = await fontsOf(selector);
      assert.ok(used.some((f) => arabicFaces.includes(f)), `${selector}: ${used} of ${arabicFaces}`);
    }
    assert.ok((await fontsOf('#bartitle')).includes('Cinzel'), JSON.stringify(await fontsOf('#bartitle')));
  });
});
