// The error page as a person uses it: the message can be selected and copied into a support
// request, a long one scrolls with a scroll bar drawn for the dark panel, and the step
// indicator stays on the step that failed.
import { describe } from 'node:test';
import { assert, uiTest, useBrowser } from './harness.mjs';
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
