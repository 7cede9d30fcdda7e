// The particle canvas: its backing store follows the window and the pixel ratio, particles
// under the glass panel show only frosted, and the bar's head sheds sparks only while an
// install is under way.
import { describe } from 'node:test';
import { assert, FRESH_STATE, uiTest, useBrowser } from './harness.mjs';

const env = useBrowser();

// Counts what is drawn on the window's canvas per frame. Each frame starts with clearRect;
// the 70 motes draw one glow each (drawImage), the frosted layer under the panel one image,
// and every spark one arc, so anything above 71 is sparks.
function countDiscs() {
  const proto = CanvasRenderingContext2D.prototype;
  const { arc, clearRect, drawImage } = proto;
  const onWindow = (context) => context.canvas.id === 'fx';
  let discs = -1;
  window.__frames = [];
  proto.clearRect = function clear(...args) {
    if (onWindow(this)) {
      if (discs >= 0) window.__frames.push(discs);
      discs = 0;
    }
    return clearRect.apply(this, args);
  };
  proto.arc = function disc(...args) {
    if (discs >= 0 && onWindow(this)) discs++;
    return arc.apply(this, args);
  };
  proto.drawImage = function glow(...args) {
    if (discs >= 0 && onWindow(this)) discs++;
    return drawImage.apply(this, args);
  };
}

// The disc counts of the next n frames.
function nextFrames(page, n) {
  return page.evaluate((count) => {
    window.__frames = [];
    return new Promise((resolve) => {
      const poll = () => (window.__frames.length >= count ? resolve(window.__frames.slice(0, count)) : setTimeout(poll, 20));
      poll();
    });
  }, n);
}

const MOTES = 70;
const QUIET = MOTES + 1; // the motes and the frosted layer: a frame without sparks

describe('canvas size', () => {
  for (const dpr of [1, 2]) {
    uiTest(env, `backing store follows the window at pixel ratio ${dpr}`, { bridge: FRESH_STATE, dpr }, async (ui) => {
      const store = () => ui.page.evaluate(() => {
        const fx = document.querySelector('#fx');
        const t = fx.getContext('2d').getTransform();
        return { w: fx.width, h: fx.height, css: [fx.clientWidth, fx.clientHeight], scale: [t.a, t.d] };
      });
      assert.deepEqual(await store(), { w: 960 * dpr, h: 600 * dpr, css: [960, 600], scale: [dpr, dpr] });
      await ui.page.setViewportSize({ width: 720, height: 500 });
      await ui.page.waitForFunction((w) => document.querySelector('#fx').width === w, 720 * dpr);
      assert.deepEqual(await store(), { w: 720 * dpr, h: 500 * dpr, css: [720, 500], scale: [dpr, dpr] });
    });
  }
});

// The highest alpha on the canvas over a few frames, under the panel (away from its rounded
// corners and its edge) and away from it.
function canvasAlpha(page, frames) {
  return page.evaluate((count) => new Promise((resolve) => {
    const fx = document.querySelector('#fx');
    const ratio = fx.width / fx.clientWidth;
    const box = document.querySelector('#panel').getBoundingClientRect();
    const EDGE = 24;
    const under = (x, y) => x > box.left + EDGE && x < box.right - EDGE && y > box.top + EDGE && y < box.bottom - EDGE;
    const away = (x, y) => x < box.left - EDGE || x > box.right + EDGE || y < box.top - EDGE || y > box.bottom + EDGE;
    const alpha = { under: 0, away: 0 };
    let left = count;
    const sample = () => {
      const { data } = fx.getContext('2d').getImageData(0, 0, fx.width, fx.height);
      for (let i = 3; i < data.length; i += 4) {
        if (!data[i]) continue;
        const x = ((i >> 2) % fx.width) / ratio;
        const y = Math.floor((i >> 2) / fx.width) / ratio;
        if (under(x, y)) alpha.under = Math.max(alpha.under, data[i]);
        else if (away(x, y)) alpha.away = Math.max(alpha.away, data[i]);
      }
      if (--left > 0) setTimeout(() => requestAnimationFrame(sample), 100);
      else resolve(alpha);
    };
    requestAnimationFrame(sample);
  }), frames);
}

describe('glass', () => {
  // Seventy motes over the window: about twenty are under the panel at any time.
  for (const dpr of [1, 2]) {
    uiTest(env, `particles under the panel are frosted: faint and soft, at pixel ratio ${dpr}`, { bridge: FRESH_STATE, dpr }, async (ui) => {
      const alpha = await canvasAlpha(ui.page, 8);
      assert.ok(alpha.away >= 140, `motes away from the panel are drawn sharp: highest alpha ${alpha.away}`);
      assert.ok(alpha.under > 0, 'the motes under the panel still show');
      assert.ok(alpha.under <= 60, `the motes under the panel are frosted: highest alpha ${alpha.under}`);
    });
  }
});

describe('sparks', () => {
  uiTest(env, 'the head sheds sparks only on the progress page between 0 and 100', { bridge: FRESH_STATE, init: countDiscs }, async (ui) => {
    const { page } = ui;
    const set = (pg, pct) => page.evaluate(([p, n]) => { window.__setup.show(p); window.__setup.setPct(n); }, [pg, pct]);
    // Sparks live at most 84 frames; wait until those of an earlier step are gone.
    const settle = async () => {
      await page.evaluate(() => { window.__frames = []; });
      await page.waitForFunction((m) => window.__frames.at(-1) === m, QUIET, { timeout: 60_000 });
    };

    await set('progress', 0);
    assert.deepEqual(await nextFrames(page, 12), Array(12).fill(QUIET), 'none at 0');

    await set('progress', 50);
    const shedding = await nextFrames(page, 12);
    assert.ok(shedding.slice(2).every((n) => n > QUIET), `sparks at 50: ${shedding}`);

    await set('progress', 100);
    await settle();
    assert.deepEqual(await nextFrames(page, 12), Array(12).fill(QUIET), 'none at 100');

    await set('progress', 50);
    assert.ok((await nextFrames(page, 3)).at(-1) > QUIET, 'shedding again');
    await set('welcome', 50);
    await settle();
    assert.deepEqual(await nextFrames(page, 12), Array(12).fill(QUIET), 'none away from the progress page');
  });

  const update = { ...FRESH_STATE, mode: 'update', existing_version: '2.3.9.1' };
  uiTest(env, 'success bursts six times thirty sparks', { bridge: update, init: countDiscs }, async (ui) => {
    await ui.click('#w-next');
    await ui.waitForCall('install');
    await ui.onPage('progress');
    assert.deepEqual(await nextFrames(ui.page, 6), Array(6).fill(QUIET), 'at 0 nothing is shed');
    await ui.answer('install', null);
    await ui.onPage('done');
    const peak = Math.max(...await ui.page.evaluate(() => window.__frames));
    assert.ok(peak >= QUIET + 6 * 30, `peak ${peak}`);
  });
});

// Sparks drift back along the bar, the way its head came: to the left, and to the right where
// a right-to-left language fills the bar from the right; the flourish fires at the bar's end.
describe('sparks in both directions', () => {
  // Where the sparks of the window's canvas are drawn, frame by frame (motes draw no arcs).
  function recordSparks() {
    const { arc, clearRect } = CanvasRenderingContext2D.prototype;
    window.__sparkFrames = [];
    CanvasRenderingContext2D.prototype.clearRect = function clear(...args) {
      if (this.canvas.id === 'fx') window.__sparkFrames.push([]);
      return clearRect.apply(this, args);
    };
    CanvasRenderingContext2D.prototype.arc = function disc(x, ...rest) {
      if (this.canvas.id === 'fx') window.__sparkFrames.at(-1)?.push(x);
      return arc.call(this, x, ...rest);
    };
  }

  for (const [lang, sign] of [['en', -1], ['ar', 1]]) {
    uiTest(env, `${lang}: sparks drift ${sign < 0 ? 'left' : 'right'}`, { bridge: { ...FRESH_STATE, lang }, init: recordSparks }, async (ui) => {
      const drift = await ui.page.evaluate(() => new Promise((resolve) => {
        window.__setup.S.burst(300, 300, 400);
        const from = window.__sparkFrames.length;
        const poll = () => {
          const frames = window.__sparkFrames.slice(from + 1);
          if (frames.length < 12) return setTimeout(poll, 20);
          const xs = frames[10];
          return resolve(xs.reduce((a, b) => a + b, 0) / xs.length - 300);
        };
        poll();
      }));
      assert.ok(sign * drift > 5, `mean drift ${drift} px after ten frames`);
    });

    const update = { ...FRESH_STATE, mode: 'update', existing_version: '2.3.9.1', lang };
    uiTest(env, `${lang}: the flourish fires at the bar's ${sign < 0 ? 'right' : 'left'} end`, { bridge: update }, async (ui) => {
      await ui.click('#w-next');
      await ui.waitForCall('install');
      await ui.onPage('progress');
      await ui.page.evaluate(() => {
        window.__bursts = [];
        window.__setup.S.burst = (x) => window.__bursts.push(x);
      });
      await ui.answer('install', null);
      await ui.page.waitForFunction(() => window.__bursts.length === 6);
      const { bursts, bar } = await ui.page.evaluate(() => {
        const r = document.querySelector('.bar').getBoundingClientRect();
        return { bursts: window.__bursts, bar: { left: r.left, right: r.right } };
      });
      assert.deepEqual(bursts, Array(6).fill(sign < 0 ? bar.right : bar.left));
    });
  }
});
