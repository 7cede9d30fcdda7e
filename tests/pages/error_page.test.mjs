// The error page as a person uses it: the installer's message in the page's language with its
// details exact, selectable and copyable into a support request, a long one scrolling with a
// scroll bar drawn for the dark panel, and the step indicator on the step that failed.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe } from 'node:test';
import { assert, REPO, uiTest, useBrowser } from './harness.mjs';
import { MODES, walk } from './modes.mjs';

const env = useBrowser({ scrollbars: true });

const FAILURE = 'Couldn\'t write C:\\Users\\Ada\\AppData\\Local\\Programs\\Gloamrift\\Gloamrift.exe: '
  + 'There is not enough space on the disk. (os error 112)';
const LONG_FAILURE = Array.from({ length: 40 }, (_, k) => `Couldn't remove part ${k + 1} of the old game: Access is denied. (os error 5)`)
  .join('\n');

async function failUpdate(ui, message) {
  await ui.click('#w-next');
  await ui.waitForCall('install');
  await ui.fail('install', message);
  await ui.onPage('error');
  await ui.settled();
}

// The colours of the pixels of a screenshot, decoded in a blank page.
async function pixels(ui, png) {
  const scratch = await ui.page.context().newPage();
  try {
    return await scratch.evaluate(async (data) => {
      const bytes = Uint8Array.from(atob(data), (c) => c.charCodeAt(0));
      const picture = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
      const canvas = new OffscreenCanvas(picture.width, picture.height);
      const ctx = canvas.getContext('2d');
      ctx.drawImage(picture, 0, 0);
      const { data: px } = ctx.getImageData(0, 0, picture.width, picture.height);
      const list = [];
      for (let k = 0; k < px.length; k += 4) list.push([px[k], px[k + 1], px[k + 2]]);
      return list;
    }, png.toString('base64'));
  } finally {
    await scratch.close();
  }
}

const messages = (tag) => JSON.parse(readFileSync(join(REPO, 'setup-ui/lang', `${tag}.json`), 'utf8')).messages;

// Details that a careless fill would change: a replacement pattern, a placeholder of the same
// message, backslashes, and the system's own text in another language than the page's.
const FOLDER = 'C:\\Spiele\\$& {error} $1\\Gloamrift';
const SYSTEM_TEXT = 'Access is denied. (os error 5)';
const system = { message: SYSTEM_TEXT, id: 'system_error', details: { error: SYSTEM_TEXT } };
const COULDNT_CREATE = {
  message: `Couldn't create ${FOLDER}: ${SYSTEM_TEXT}`, id: 'couldnt_create', details: { folder: FOLDER, error: system },
};
// A message inside a message: the installer is damaged, and why.
const DAMAGED = {
  message: 'The installer is damaged (the game inside it fails its checksum). Download Gloamrift Setup again; the installed game was not changed.',
  id: 'installer_damaged',
  details: { detail: { message: 'the game inside it fails its checksum', id: 'game_fails_checksum', details: {} } },
};
// Each placeholder in one pass, so that a detail is never read as a template.
const fill = (text, details) => text.replace(/\{(\w+)\}/g, (whole, name) => details[name]);

describe('the installer\'s messages', () => {
  // In right-to-left text each detail is isolated, so that a folder reads left to right.
  const isolated = (text) => `\u2068${text}\u2069`;
  for (const [lang, detail] of [['de', String], ['ja', String], ['fr', String], ['ar', isolated]]) {
    uiTest(env, `show in ${lang} with their details exact, a message inside a message too`, { bridge: { ...MODES.update.state, lang } }, async (ui) => {
      const texts = messages(lang);
      await failUpdate(ui, COULDNT_CREATE);
      const shown = await ui.text('#e-msg');
      assert.equal(shown, fill(texts.couldnt_create, { folder: detail(FOLDER), error: detail(SYSTEM_TEXT) }));
      assert.notEqual(shown, COULDNT_CREATE.message);

      await ui.click('#e-retry');
      await failUpdate(ui, DAMAGED);
      assert.equal(await ui.text('#e-msg'), fill(texts.installer_damaged, { detail: texts.game_fails_checksum }));
    });
  }

  uiTest(env, 'write counts as the language writes numbers, under the folder field too', { bridge: { ...MODES.install.state, lang: 'de' } }, async (ui) => {
    await walk(ui, 'install', async (name) => {
      await ui.onPage(name);
      if (name === 'dest') await ui.page.evaluate(() => { window.__bridge.holdCheckDir = true; });
    });
    await ui.waitForCall('check_dir');
    const folder = 'D:\\Tief';
    const file = `${folder}\\Uninstall Gloamrift.exe.new`;
    await ui.answer('check_dir', {
      message: `Couldn't install to ${folder}: the path is too long for Windows. ${file} would have 1260 characters, and Windows allows 259. Choose a shorter folder.`,
      id: 'path_too_long',
      details: { folder, file, length: 1260, limit: 259 },
    });
    await ui.page.waitForSelector('#d-msg', { state: 'visible' });
    const german = new Intl.NumberFormat('de', { useGrouping: false });
    assert.equal(await ui.text('#d-msg'),
      fill(messages('de').path_too_long, { folder, file, length: german.format(1260), limit: german.format(259) }));
  });

  uiTest(env, 'show in English when the catalogue cannot say them, and plain text as it is', { bridge: { ...MODES.update.state, lang: 'de' } }, async (ui) => {
    const unknown = { message: 'A message newer than the pages', id: 'not_in_any_catalogue', details: {} };
    await failUpdate(ui, unknown);
    assert.equal(await ui.text('#e-msg'), unknown.message);
    // Details that do not fit the text leave it in English rather than showing a placeholder.
    await ui.click('#e-retry');
    await failUpdate(ui, { ...COULDNT_CREATE, details: { folder: FOLDER } });
    assert.equal(await ui.text('#e-msg'), COULDNT_CREATE.message);
    await ui.click('#e-retry');
    await failUpdate(ui, 'plain text from a host of its own');
    assert.equal(await ui.text('#e-msg'), 'plain text from a host of its own');
  });
});

describe('the error page', () => {
  uiTest(env, 'lets the message be selected and copied, and nothing else on the page', { bridge: MODES.update.state }, async (ui) => {
    await ui.page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
    await failUpdate(ui, FAILURE);
    await ui.click('#e-msg', { clickCount: 3 });
    assert.equal((await ui.page.evaluate(() => getSelection().toString())).trim(), FAILURE);
    await ui.page.keyboard.press('Control+C');
    assert.equal((await ui.page.evaluate(() => navigator.clipboard.readText())).trim(), FAILURE);

    // The page's other words stay out of reach of a stray drag, as before.
    await ui.page.evaluate(() => getSelection().removeAllRanges());
    await ui.click('.pg.on h2', { clickCount: 3 });
    assert.equal(await ui.page.evaluate(() => getSelection().toString()), '');
  });

  uiTest(env, 'scrolls a long message in its own box, above the buttons, with a thin bar in the panel\'s colours', { bridge: MODES.update.state }, async (ui) => {
    await failUpdate(ui, LONG_FAILURE);
    const box = await ui.page.$eval('#e-msg', (el) => {
      const r = el.getBoundingClientRect();
      const buttons = el.closest('.pg').querySelector('.acts').getBoundingClientRect();
      return {
        scrolls: el.scrollHeight > el.clientHeight,
        bar: el.offsetWidth - el.clientWidth,
        aboveButtons: r.bottom <= buttons.top,
        x: Math.floor(r.right - (el.offsetWidth - el.clientWidth)),
        y: Math.ceil(r.top),
        width: el.offsetWidth - el.clientWidth,
        height: Math.floor(r.height),
      };
    });
    assert.deepEqual({ scrolls: box.scrolls, bar: box.bar, aboveButtons: box.aboveButtons },
      { scrolls: true, bar: 8, aboveButtons: true });

    // The bar: a thumb in the cyan-to-violet gradient on no track; never the system's grey.
    const strip = await pixels(ui, await ui.page.screenshot({ clip: { x: box.x, y: box.y, width: box.width, height: box.height } }));
    const grey = strip.filter(([r, g, b]) => Math.min(r, g, b) > 150 && Math.max(r, g, b) - Math.min(r, g, b) < 16);
    const thumb = strip.filter(([r, g, b]) => b > 200 && b > r + 20 && g > 100);
    assert.deepEqual(grey, [], 'no grey scroll bar');
    assert.ok(thumb.length > strip.length / 10, `a coloured thumb (${thumb.length} of ${strip.length} pixels)`);

    // The end of the message can be reached.
    await ui.page.$eval('#e-msg', (el) => { el.scrollTop = el.scrollHeight; });
    assert.ok(await ui.page.$eval('#e-msg', (el) => el.scrollTop > 0 && el.scrollTop + el.clientHeight >= el.scrollHeight - 1));
  });

  // The step of the work stays the current one, the steps before it done: as while it ran.
  const failures = [
    ['install', ['did', 'did', 'did', 'on', ''], 'Install'],
    ['update', ['did', 'on', ''], 'Install'],
    ['uninstall', ['did', 'on', ''], 'Remove'],
  ];
  for (const [mode, classes, label] of failures) {
    uiTest(env, `keeps the ${mode} step indicator on the step that failed`, { bridge: MODES[mode].state }, async (ui) => {
      const { command } = MODES[mode];
      await walk(ui, mode, (name) => ui.onPage(name));
      await ui.waitForCall(command);
      await ui.onPage('progress');
      const during = await ui.steps();
      await ui.fail(command, FAILURE);
      await ui.onPage('error');
      const after = await ui.steps();
      assert.deepEqual(after, during);
      assert.deepEqual(after.map((s) => s.cls), classes);
      assert.deepEqual(await ui.page.$$eval('#steps li', (items) => items.map((li) => li.getAttribute('aria-current'))),
        classes.map((c) => (c === 'on' ? 'step' : null)));
      assert.equal(after.find((s) => s.cls === 'on').label, label);
    });
  }
});
