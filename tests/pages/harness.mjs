// Shared fixtures for the page tests: one server and one Chromium per test file, a scripted
// stand-in for the host bridge, and pages that fail their test on any page error.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { launchChromium, REPO, startServer } from './chromium.mjs';

export { REPO };

// The engine's answer to get_state on a machine without Gloamrift.
export const FRESH_STATE = {
  version: '2.4.0.7',
  mode: 'install',
  default_dir: 'C:\\Users\\Ada\\AppData\\Local\\Programs\\Gloamrift',
  existing_dir: null,
  existing_version: null,
  license: 'Gloamrift End User Licence Agreement\n\nBe kind.',
  size_mb: 124.2,
  data_dir: 'C:\\Users\\Ada\\AppData\\LocalLow\\Kestrune\\Gloamrift',
};

// Stands in for the installer's bridge object before any page script runs. Every call is
// recorded; get_state is answered with the given state unless it is null, check_dir with
// null (the folder is fine) unless the test has set window.__bridge.holdCheckDir, every
// other command waits until the test answers it.
function installTestBridge(state) {
  const calls = [];
  const waiting = [];
  const listeners = {};
  window.__bridge = {
    calls,
    answer(command, ok, value) {
      const at = waiting.findIndex((w) => w.command === command);
      if (at < 0) throw new Error(`no pending ${command}`);
      const [call] = waiting.splice(at, 1);
      if (ok) call.resolve(value);
      else call.reject(value);
    },
    emit(event, payload) {
      for (const handler of listeners[event] || []) handler({ payload });
    },
  };
  window.setupHost = {
    invoke(command, args) {
      calls.push({ command, args: JSON.parse(JSON.stringify(args === undefined ? null : args)) });
      if (command === 'get_state' && state !== null) return Promise.resolve(state);
      if (command === 'check_dir' && !window.__bridge.holdCheckDir) return Promise.resolve(null);
      return new Promise((resolve, reject) => waiting.push({ command, resolve, reject }));
    },
    listen(event, handler) {
      calls.push({ command: `listen:${event}`, args: null });
      (listeners[event] = listeners[event] || []).push(handler);
      return Promise.resolve(() => {});
    },
    minimize() {
      calls.push({ command: 'minimize', args: null });
    },
  };
}

// One browser and one server for the whole file; options as for launchChromium.
export function useBrowser(options) {
  const env = {};
  before(async () => {
    env.server = await startServer();
    env.browser = await launchChromium(options);
  });
  after(async () => {
    await env.browser?.close();
    await env.server?.close();
  });
  return env;
}

export class SetupPage {
  constructor(page, errors) {
    this.page = page;
    this.errors = errors;
  }

  calls(command) {
    return this.page.evaluate((c) => window.__bridge.calls.filter((x) => !c || x.command === c), command);
  }

  async waitForCall(command, count = 1) {
    await this.page.waitForFunction(
      ([c, n]) => window.__bridge.calls.filter((x) => x.command === c).length >= n, [command, count]);
    return (await this.calls(command))[count - 1].args;
  }

  answer(command, value) {
    return this.page.evaluate(([c, v]) => window.__bridge.answer(c, true, v), [command, value]);
  }

  fail(command, value) {
    return this.page.evaluate(([c, v]) => window.__bridge.answer(c, false, v), [command, value]);
  }

  // fail() with an Error object rather than the host's plain string.
  failWithError(command, message) {
    return this.page.evaluate(([c, m]) => window.__bridge.answer(c, false, new Error(m)), [command, message]);
  }

  emit(event, payload) {
    return this.page.evaluate(([e, p]) => window.__bridge.emit(e, p), [event, payload]);
  }

  // Resolves once the named page is the shown one and its fade-in has settled.
  async onPage(name) {
    await this.page.waitForSelector(`.pg.on[data-pg="${name}"]`, { state: 'visible' });
    await this.page.waitForFunction((n) => {
      const el = document.querySelector(`.pg[data-pg="${n}"]`);
      return getComputedStyle(el).opacity === '1';
    }, name);
  }

  // Resolves once the fonts are in and no transition runs (the endless decorative animations
  // aside): the page looks as it will stay.
  async settled() {
    await this.page.evaluate(() => document.fonts.ready);
    await this.page.waitForFunction(() => document.getAnimations()
      .every((a) => !(a instanceof CSSTransition) || a.playState !== 'running'));
  }

  // Resolves once the page has drawn a frame and run the tasks queued before it: whatever the
  // last step set off (answers, timers of zero delay, frame callbacks) has had its turn.
  idle() {
    return this.page.evaluate(() => new Promise((resolve) => {
      requestAnimationFrame(() => setTimeout(resolve, 0));
    }));
  }

  shown() {
    return this.page.evaluate(() => Array.from(document.querySelectorAll('.pg.on'), (el) => el.dataset.pg));
  }

  text(selector) {
    return this.page.textContent(selector);
  }

  steps() {
    return this.page.$$eval('#steps li', (items) => items.map((li) => ({
      cls: li.className,
      badge: li.querySelector('i').textContent,
      label: li.querySelector('span').textContent,
    })));
  }

  click(selector, options) {
    return this.page.click(selector, options);
  }
}

// Loads the pages into `page` (of any context): bridge, query, clock and init as for uiTest
// below. The SetupPage it gives collects page errors, unhandled rejections and console errors.
export async function openSetupPage(env, page, { bridge, query = '', clock = false, init } = {}) {
  const errors = [];
  page.on('pageerror', (error) => errors.push(`page error: ${error.message}`));
  page.on('console', (msg) => {
    if (msg.type() === 'error') errors.push(`console: ${msg.text()}`);
  });
  if (clock) await page.clock.install();
  if (bridge !== undefined) await page.addInitScript(installTestBridge, bridge);
  if (init) await page.addInitScript(init);
  await page.goto(env.server.url + query);
  if (bridge !== null && !clock) await page.waitForFunction(() => window.__setup);
  return new SetupPage(page, errors);
}

// Let anything the last step started run, then judge the page's health.
export async function assertHealthy(ui, { clock = false } = {}) {
  if (!clock) await ui.idle();
  assert.deepEqual(ui.errors, []);
}

// Runs fn with a fresh page. bridge: a SetupState for the scripted bridge (null holds
// get_state back), or undefined to leave the page to mock.js. motion: 'reduce' (the
// default, which keeps software rendering quick) or 'no-preference' for the full motion.
// forcedColors: 'active' to emulate the system's high-contrast mode. textScale: the Windows
// text size (1.25 for 125 %), which the web view applies as a zoom: the page gets a CSS
// viewport that much smaller, drawn at that many device pixels per CSS pixel.
// Page errors, unhandled rejections and console errors fail the test.
export function uiTest(env, name, options, fn) {
  test(name, async () => {
    const { dpr = 1, textScale = 1, motion = 'reduce', forcedColors = 'none' } = options;
    const context = await env.browser.newContext({
      viewport: { width: Math.round(960 / textScale), height: Math.round(600 / textScale) },
      deviceScaleFactor: dpr * textScale,
      reducedMotion: motion,
      forcedColors,
    });
    try {
      const ui = await openSetupPage(env, await context.newPage(), options);
      await fn(ui);
      await assertHealthy(ui, options);
    } finally {
      await context.close();
    }
  });
}

export { assert, test };
