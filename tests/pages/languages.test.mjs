// The pages in every language: the language is the one get_state names, the document says
// which it is (for screen readers), and every marked text, accessible name and stage label
// comes from that language's catalogue. The markup's own English is en.json's.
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
