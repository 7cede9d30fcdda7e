// The host around the web view as a Windows user meets it, read from the stand-in runtime's
// record of the calls it received: the keyboard focus handed to the web view, moves of the window
// told to it, the browser's own keys, menu and developer tools off unless a debug port is asked
// for, the folder picker owned by the window, a close during start-up, and one pipeline at a time.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:net';
import { SetupPages, firstLine, logLine, waitFor, waitForWindow, windowInfo, withPrefix } from './harness.mjs';

const TITLE = 'Gloamrift Setup';
const WS_MINIMIZE = 0x20000000;
const PICKER_TITLE = 'Choose where to install Gloamrift';
const BROWSER_TOOLS = ['AreBrowserAcceleratorKeysEnabled', 'AreDefaultContextMenusEnabled', 'AreDevToolsEnabled'];

function controllerCalls(prefix, method) {
  return prefix.standinLog('controller_call').filter((r) => r.method === method);
}

// The last value the host put for each of `names`, as { name: value }.
function settings(prefix, names) {
  const put = Object.fromEntries(prefix.standinLog('setting').map((r) => [r.name, r.value]));
  return Object.fromEntries(names.map((name) => [name, put[name]]));
}

// A loopback port that nothing listens on right now.
function freePort() {
  return new Promise((resolve) => {
    const server = createServer().listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

test('the web view takes the keyboard focus on start and on activation, and hears of every move', () => withPrefix(async (prefix) => {
  const setup = prefix.setup();
  const pages = await SetupPages.connect(prefix);
  const focusCalls = await waitFor(() => controllerCalls(prefix, 'MoveFocus'), { what: 'the focus handed on start' });
  assert.deepEqual(focusCalls.map((r) => r.reason), [0], 'programmatic: the page keeps its own focused element');

  assert.deepEqual(controllerCalls(prefix, 'NotifyParentWindowPositionChanged'), []);
  const before = await windowInfo(prefix, TITLE, { move: [40, 30] });
  await waitFor(async () => {
    const info = await windowInfo(prefix, TITLE);
    return info.window[0] === before.window[0] + 40 && info.window[1] === before.window[1] + 30;
  }, { what: 'the window to move' });
  await waitFor(() => controllerCalls(prefix, 'NotifyParentWindowPositionChanged').length > 0,
    { what: 'the move told to the web view' });

  // Minimised by the page's own button, then brought back from the taskbar: activated again.
  await pages.page.evaluate(() => window.setupHost.minimize());
  await waitFor(async () => (await windowInfo(prefix, TITLE)).style & WS_MINIMIZE, { what: 'the window minimised' });
  await windowInfo(prefix, TITLE, { restore: true });
  await waitFor(() => controllerCalls(prefix, 'MoveFocus').length > focusCalls.length,
    { what: 'the focus handed on activation' });
  assert.deepEqual(controllerCalls(prefix, 'MoveFocus').map((r) => r.reason).filter((r) => r !== 0), []);

  await windowInfo(prefix, TITLE, { close: true });
  assert.equal((await setup.ended()).code, 0);
}));

const toolCases = [
  { name: 'without a debug port: off', debugPort: false, on: false },
  { name: 'with GLOAMRIFT_DEBUG_PORT: on, for debugging', debugPort: true, on: true },
];

for (const c of toolCases) {
  test(`the browser's accelerator keys, context menu and developer tools ${c.name}`, () => withPrefix(async (prefix) => {
    const env = c.debugPort ? { GLOAMRIFT_DEBUG_PORT: String(await freePort()) } : {};
    prefix.setup([], { env });
    const controller = await waitFor(() => prefix.standinLog('controller')[0], { timeout: 60000, what: 'the web view' });
    assert.equal(controller.result, 0);
    const expected = Object.fromEntries(BROWSER_TOOLS.map((name) => [name, c.on]));
    await waitFor(() => prefix.logLines().includes(logLine('window ok')), { what: '"window ok"' });
    assert.deepEqual(settings(prefix, BROWSER_TOOLS), expected);
  }));
}

test('the folder picker is owned by the setup window', () => withPrefix(async (prefix) => {
  const setup = prefix.setup();
  const pages = await SetupPages.connect(prefix);
  const window = await windowInfo(prefix, TITLE);
  await pages.click('#w-next');
  await pages.click('label:has(#lic-ok)');
  await pages.click('#l-next');
  await pages.onPage('dest');
  const typed = await pages.page.inputValue('#dir');
  await pages.click('#browse');

  await waitForWindow(PICKER_TITLE);
  const picker = await windowInfo(prefix, PICKER_TITLE, { close: true });
  assert.equal(picker.owner, window.handle);
  // Cancelled: the field keeps what it held.
  await waitFor(() => pages.commands.length === 1, { what: 'pick_dir' });
  await waitFor(async () => (await windowInfo(prefix, PICKER_TITLE).catch(() => null)) === null,
    { what: 'the picker to close' });
  assert.equal(await pages.page.inputValue('#dir'), typed);

  await windowInfo(prefix, TITLE, { close: true });
  assert.equal((await setup.ended()).code, 0);
}));

test('Alt+F4 while the web view is still being made ends with 0, not as a failed start', () => withPrefix(async (prefix) => {
  const setup = prefix.setup([], { env: { GLOAMRIFT_WV2_STANDIN_FAIL: 'controller-hang' } });
  await waitForWindow(TITLE);
  await waitFor(() => prefix.standinLog('chromium')[0], { timeout: 60000, what: 'the web view to be under way' });
  await windowInfo(prefix, TITLE, { close: true });

  assert.equal((await setup.ended()).code, 0);
  assert.equal(setup.stderr, '');
  assert.deepEqual(prefix.logLines(), [firstLine(), logLine('opening UI'), logLine('building window')]);
}));

test('a second install while one runs is rejected with a clear text; the first completes', () => withPrefix(async (prefix) => {
  const setup = prefix.setup();
  const pages = await SetupPages.connect(prefix);
  const outcomes = await pages.page.evaluate(async () => {
    const install = (dir) => window.setupHost.invoke('install', { dir, desktop: false, startmenu: false })
      .then(() => 'done', (error) => `rejected: ${error.id}: ${error.message}`);
    const first = install('C:\\Games\\First');
    const second = install('C:\\Games\\Second');
    const uninstall = window.setupHost.invoke('uninstall', { removeData: false })
      .then(() => 'done', (error) => `rejected: ${error.id}: ${error.message}`);
    return Promise.all([first, second, uninstall]);
  });
  const busy = 'rejected: pipeline_under_way: An install or uninstall is already running. Wait until it has finished, then try again.';
  // An uninstall is refused in an install run before anything else is asked.
  assert.deepEqual(outcomes, ['done', busy, 'rejected: uninstall_refused_outside_uninstall: command `uninstall` is only allowed in uninstall mode']);
  assert.ok(prefix.exists('C:\\Games\\First\\Gloamrift.exe'));
  assert.equal(prefix.exists('C:\\Games\\Second'), false);

  await windowInfo(prefix, TITLE, { close: true });
  assert.equal((await setup.ended()).code, 0);
}));
