// Shared pieces of the tests that run the shipped installer interactively under Wine on a
// virtual X display, its pages driven through Playwright over the DevTools port of the
// headless Chromium that the stand-in WebView2 runtime starts.
//
// Each test gets a Wine prefix of its own, cloned from one template that template.sh prepares
// once (run.sh makes it and passes GLOAMRIFT_WINDOW_TEMPLATE; a file run on its own makes one
// for itself), so every test starts from a fresh registry and profile. The clone, the registry
// read and the setup log's read are tests/harness/wine.py's, which the Python harness shares.
import { execFile, execFileSync, spawn } from 'node:child_process';
import {
  existsSync, mkdtempSync, readdirSync, readFileSync, realpathSync, rmSync, statSync,
} from 'node:fs';
import { tmpdir, userInfo } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';
import { logArguments, logLine } from './setup_log.mjs';

export { logArguments, logLine, logLineStart, logPattern, roadLog } from './setup_log.mjs';

// The page tests' pinned Playwright, from tests/pages/node_modules.
const { chromium } = createRequire(new URL('../pages/package.json', import.meta.url))('playwright-core');

export const REPO = fileURLToPath(new URL('../../', import.meta.url));
export const OUT = process.env.GLOAMRIFT_OUT_DIR || join(REPO, 'out');
export const SETUP_EXE = join(OUT, 'Gloamrift-Setup.exe');
export const PAYLOAD = join(OUT, 'payload', 'Gloamrift.exe');
export const WINDOW_INFO = join(OUT, 'tools', 'windowinfo.exe');

const USER = userInfo().username;
export const PROFILE = `C:\\users\\${USER}`;
export const TEMP = `${PROFILE}\\Temp`;
export const LOCAL_APP_DATA = `${PROFILE}\\AppData\\Local`;
export const DEFAULT_DIR = `${LOCAL_APP_DATA}\\Programs\\Gloamrift`;
export const DATA_DIR = `${LOCAL_APP_DATA}\\com.kestrune.gloamrift`;
export const UNINSTALL_KEY = 'HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Gloamrift';
export const RUNTIME_KEY =
  'HKLM\\Software\\Microsoft\\EdgeUpdate\\ClientState\\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}';
// The product version that the build set, written beside the installer.
export const VERSION = JSON.parse(readFileSync(join(OUT, 'versions.json'), 'utf8')).product;
export const ORIGIN = 'https://gloamrift.localhost';
// The name under which the stand-in runtime's page side posts web messages to the host.
const STANDIN_BINDING = '__gloamriftStandinPost';

// Polls until condition() gives a truthy value and returns it; throws after `timeout` ms.
export async function waitFor(condition, { timeout = 20000, interval = 100, what = 'a condition' } = {}) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const value = await condition();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await sleep(interval);
  }
}

// Runs a Linux program; resolves with { code, stdout, stderr } whatever the exit code.
export function run(program, args, { env = process.env, timeout = 120000 } = {}) {
  return new Promise((resolve) => {
    execFile(program, args, { env, timeout, encoding: 'utf8', maxBuffer: 1 << 24 }, (error, stdout, stderr) => {
      resolve({ code: error ? (typeof error.code === 'number' ? error.code : -1) : 0, stdout, stderr });
    });
  });
}

// The command line of tests/harness/wine.py, run from the repository's root.
const WINE_HELPER = ['-m', 'tests.harness.wine'];
const WINE_HELPER_OPTIONS = { cwd: REPO, encoding: 'utf8', maxBuffer: 1 << 24 };

// Runs a command of tests/harness/wine.py to its end; resolves with what it printed, as JSON
// when it printed anything.
function wineHelper(args, { env = process.env } = {}) {
  return new Promise((resolve, reject) => {
    execFile('python3', [...WINE_HELPER, ...args], { ...WINE_HELPER_OPTIONS, env }, (error, stdout, stderr) => {
      if (error) reject(new Error(`wine.py ${args.join(' ')}: ${stderr || error.message}`));
      else resolve(stdout ? JSON.parse(stdout) : undefined);
    });
  });
}

// The same for a caller that cannot wait, such as a condition polled by waitFor.
function wineHelperSync(args) {
  return JSON.parse(execFileSync('python3', [...WINE_HELPER, ...args], WINE_HELPER_OPTIONS));
}

let ownTemplate = null;

async function templatePrefix() {
  if (process.env.GLOAMRIFT_WINDOW_TEMPLATE) return process.env.GLOAMRIFT_WINDOW_TEMPLATE;
  if (!ownTemplate) {
    ownTemplate = mkdtempSync(join(tmpdir(), 'gloamrift-window-template-'));
    const made = await run(fileURLToPath(new URL('template.sh', import.meta.url)), [ownTemplate]);
    if (made.code !== 0) throw new Error(`template.sh failed: ${made.stderr}`);
    process.on('exit', () => rmSync(ownTemplate, { recursive: true, force: true }));
  }
  return ownTemplate;
}

// A Wine prefix of one test, with helpers for paths, the registry, the setup log and the
// stand-in runtime's log.
export class Prefix {
  static async create() {
    const template = await templatePrefix();
    const root = join(mkdtempSync(join(tmpdir(), 'gloamrift-window-')), 'prefix');
    await wineHelper(['clone', template, root]);
    const prefix = new Prefix(root);
    await prefix.start();
    return prefix;
  }

  // Keeps the prefix's server and Wine's services running until close(), holding none of a
  // test's pipes (tests/harness/wine.py start says why).
  async start() {
    await wineHelper(['start', this.root]);
  }

  constructor(root) {
    this.root = root;
    this.standinLogPath = join(root, '..', 'standin-log.jsonl');
    this.installers = [];
    this.connections = [];
    this.env = {
      ...process.env,
      WINEPREFIX: root,
      WINEDEBUG: '-all',
      WINEDLLOVERRIDES: 'mscoree,mshtml=',
      GLOAMRIFT_WV2_STANDIN_LOG: `Z:${this.standinLogPath.replaceAll('/', '\\')}`,
    };
    for (const name of ['GLOAMRIFT_DEBUG_PORT', 'WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS', 'GLOAMRIFT_WV2_STANDIN_FAIL']) {
      delete this.env[name];
    }
  }

  // Ends whatever the test left running in the prefix and deletes it: the Windows processes,
  // and the stand-in runtime's Linux side (its supervisor and Chromium), which may outlive
  // them while Chromium starts. Nothing of the prefix may still write into it while it is
  // removed. A program that was starting as the server was killed starts a server of its own,
  // so each round ends what is left, the later ones by force.
  async close() {
    for (const pages of this.connections) await pages.disconnect();
    for (const installer of this.installers) installer.kill();
    const ended = () => waitFor(() => this.processes(/./).length === 0, { timeout: 20000 }).then(() => true, () => false);
    for (let round = 1; ; round++) {
      await run('wineserver', ['-k'], { env: this.env });
      const [pattern, signal] = round === 1 ? [/standin-supervisor\.py|chromium/, 'SIGTERM'] : [/./, 'SIGKILL'];
      for (const { pid } of this.processes(pattern)) {
        try {
          process.kill(pid, signal);
        } catch {
          // it ended meanwhile
        }
      }
      if (await ended()) break;
      if (round === 3) {
        throw new Error(`the prefix's processes did not end: ${this.processes(/./).map((p) => p.command).join('; ')}`);
      }
    }
    rmSync(join(this.root, '..'), { recursive: true, force: true });
  }

  // -- running programs ---------------------------------------------------------------

  // Runs a Windows program to its end: { code, stdout, stderr }.
  wine(program, args = [], { env = {}, timeout } = {}) {
    return run('wine', [program, ...args], { env: { ...this.env, ...env }, timeout });
  }

  // Installs silently with /S, /D=folder and any further arguments.
  async installSilently(folder, ...args) {
    const result = await this.wine(SETUP_EXE, ['/S', `/D=${folder}`, ...args]);
    if (result.code !== 0) {
      throw new Error(`silent install to ${folder}: exit code ${result.code} ${result.stderr}; `
        + `the setup log: ${JSON.stringify(this.logLines())}`);
    }
  }

  // Starts the installer (or a copy of it) with extra environment variables; see Installer.
  // The stand-in runtime's log starts afresh, so that it tells of this run only.
  setup(args = [], { env = {}, program = SETUP_EXE } = {}) {
    rmSync(this.standinLogPath, { force: true });
    const installer = new Installer(this, program, args, env);
    this.installers.push(installer);
    return installer;
  }

  // The processes started in this prefix (its Windows programs and the Linux programs they
  // started) whose command line matches `pattern`, as { pid, command }.
  processes(pattern) {
    const found = [];
    for (const name of readdirSync('/proc')) {
      if (!/^\d+$/.test(name)) continue;
      try {
        const command = readFileSync(`/proc/${name}/cmdline`, 'utf8').split('\0').filter(Boolean).join(' ');
        if (!pattern.test(command)) continue;
        const environment = readFileSync(`/proc/${name}/environ`, 'utf8').split('\0');
        if (environment.includes(`WINEPREFIX=${this.root}`)) found.push({ pid: Number(name), command });
      } catch {
        // the process ended meanwhile, or is not ours to read
      }
    }
    return found;
  }

  // -- paths --------------------------------------------------------------------------

  // The Linux path of a Windows path in this prefix (drive letters through dosdevices).
  unix(windowsPath) {
    const [drive, ...parts] = windowsPath.split('\\').filter(Boolean);
    return join(realpathSync(join(this.root, 'dosdevices', drive.toLowerCase())), ...parts);
  }

  exists(windowsPath) {
    try {
      return existsSync(this.unix(windowsPath));
    } catch {
      return false;
    }
  }

  // -- registry -----------------------------------------------------------------------

  // The values of a key as { name: [type, data] }, or null when the key is missing.
  regValues(key = UNINSTALL_KEY) {
    return wineHelper(['reg-values', key], { env: this.env });
  }

  async reg(...args) {
    const result = await this.wine('reg', args);
    if (result.code !== 0) throw new Error(`reg ${args.join(' ')}: ${result.stderr}`);
  }

  // -- logs ---------------------------------------------------------------------------

  get logPath() {
    return join(this.unix(TEMP), 'gloamrift-setup.log');
  }

  logLines() {
    let path;
    try {
      path = this.logPath;
    } catch {
      return []; // the prefix is gone
    }
    return wineHelperSync(['log-lines', path]);
  }

  clearLog() {
    rmSync(this.logPath, { force: true });
  }

  // The commands the host was sent, as { command, args }, from the stand-in runtime's record
  // of every page message: unlike the DevTools observation of SetupPages, it also holds a
  // command that ends the installer (and with it the browser) at once.
  hostCommands() {
    return this.standinLog('web_message').map((r) => JSON.parse(r.json))
      .filter((m) => m && m.kind === 'invoke').map((m) => ({ command: m.command, args: m.args }));
  }

  // The records the stand-in runtime wrote, optionally only those of one event.
  standinLog(event) {
    let text = '';
    try {
      text = readFileSync(this.standinLogPath, 'utf8');
    } catch {
      return [];
    }
    // A record is complete once its line feed is written.
    const records = text.split('\n').slice(0, -1).map((line) => JSON.parse(line));
    return event ? records.filter((r) => r.event === event) : records;
  }
}

// Runs fn with a fresh prefix, which is closed afterwards whatever happened.
export async function withPrefix(fn) {
  const prefix = await Prefix.create();
  try {
    return await fn(prefix);
  } finally {
    await prefix.close();
  }
}

// Whether two files hold the same bytes.
export function sameBytes(path, expected) {
  if (!existsSync(path) || statSync(path).size !== statSync(expected).size) return false;
  return readFileSync(path).equals(readFileSync(expected));
}

// The setup log's first line for an argument list (backslashes and quotes escaped).
export function firstLine(...args) {
  return logLine('start', { version: VERSION, args: logArguments(...args) });
}

// One run of the installer. `exited` resolves with { code, at } when the Wine process ends
// (at: Date.now() then); standard error is collected in `stderr`.
export class Installer {
  constructor(prefix, program, args, env) {
    this.prefix = prefix;
    this.stderr = '';
    // Standard output goes nowhere: a game the installer starts would inherit it.
    this.process = spawn('wine', [program, ...args], {
      env: { ...prefix.env, ...env },
      stdio: ['ignore', 'ignore', 'pipe'],
    });
    this.process.stderr.setEncoding('utf8');
    this.process.stderr.on('data', (chunk) => { this.stderr += chunk; });
    this.exited = new Promise((resolve) => {
      this.process.on('exit', (code, signal) => resolve({ code: code ?? signal, at: Date.now() }));
    });
  }

  // `exited`, or a failure when the installer is still running after `timeout` ms.
  ended(timeout = 20000) {
    return Promise.race([this.exited, sleep(timeout, null, { ref: false }).then(() => {
      // What the run got to: the setup log's lines, and what the stand-in runtime was asked.
      const events = this.prefix.standinLog().map((record) => record.event);
      throw new Error(`the installer is still running after ${timeout} ms; the setup log: `
        + `${JSON.stringify(this.prefix.logLines())}; the stand-in runtime's events: ${events.join(', ')}`);
    })]);
  }

  kill() {
    this.process.kill('SIGKILL');
  }
}

// -- X windows (xdotool) ---------------------------------------------------------------

export async function findWindows(title) {
  const escaped = title.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
  const result = await run('xdotool', ['search', '--onlyvisible', '--name', `^${escaped}$`]);
  return result.stdout.split('\n').filter(Boolean);
}

export function waitForWindow(title, timeout = 30000) {
  return waitFor(async () => (await findWindows(title))[0], { timeout, what: `a window titled "${title}"` });
}

export async function windowGeometry(id) {
  const { stdout } = await run('xdotool', ['getwindowgeometry', id]);
  const position = /Position: (-?\d+),(-?\d+)/.exec(stdout);
  const size = /Geometry: (\d+)x(\d+)/.exec(stdout);
  return { x: +position[1], y: +position[2], width: +size[1], height: +size[2] };
}

export async function displaySize() {
  const { stdout } = await run('xdotool', ['getdisplaygeometry']);
  const [width, height] = stdout.trim().split(' ').map(Number);
  return { width, height };
}

// Presses keys in a window: without a window manager, focus it first and type through XTEST.
export async function pressKeys(id, keys) {
  await run('xdotool', ['windowfocus', '--sync', id]);
  await run('xdotool', ['key', keys]);
}

// What Windows tells about a top-level window found by its exact title (tools/probes/windowinfo);
// `close` then sends it the system's close command, `restore` brings it back from the taskbar,
// `move: [dx, dy]` moves it.
export async function windowInfo(prefix, title, { close = false, restore = false, move = null } = {}) {
  const action = close ? ['--close'] : restore ? ['--restore'] : move ? ['--move', ...move.map(String)] : [];
  const result = await prefix.wine(WINDOW_INFO, [title, ...action]);
  if (result.code !== 0) throw new Error(`windowinfo "${title}": ${result.stderr}`);
  return JSON.parse(result.stdout);
}

// -- the pages over the DevTools protocol ----------------------------------------------

// The pages of one running installer, reached through the Chromium that the stand-in
// runtime started. `commands` collects every command the page sends to the host, as
// { command, args }, observed through a DevTools binding of the same name as the stand-in's
// channel: each session that adds a binding is told of its calls, so the page's own calls
// still reach the real host unchanged.
export class SetupPages {
  static async connect(prefix, { timeout = 60000 } = {}) {
    const controller = await waitFor(() => prefix.standinLog('controller')[0], { timeout, what: 'the web view' });
    if (controller.result !== 0) throw new Error(`the web view was not created: ${JSON.stringify(controller)}`);
    const [chromiumRecord] = prefix.standinLog('chromium');
    const profile = chromiumRecord.command.find((a) => a.startsWith('--user-data-dir=')).slice('--user-data-dir='.length);
    const port = readFileSync(join(profile, 'DevToolsActivePort'), 'utf8').split('\n')[0];
    const browser = await chromium.connectOverCDP(`http://127.0.0.1:${port}`);
    const page = await waitFor(() => browser.contexts().flatMap((c) => c.pages()).find((p) => p.url().startsWith(ORIGIN)),
      { what: 'the installer page' });
    const pages = new SetupPages(browser, page);
    prefix.connections.push(pages);
    await pages.observe();
    return pages;
  }

  constructor(browser, page) {
    this.browser = browser;
    this.page = page;
    this.commands = [];
  }

  async observe() {
    const session = await this.page.context().newCDPSession(this.page);
    session.on('Runtime.bindingCalled', ({ name, payload }) => {
      if (name !== STANDIN_BINDING) return;
      const message = JSON.parse(JSON.parse(payload).json);
      if (message.kind !== 'invoke') return;
      this.commands.push({ command: message.command, args: message.args });
    });
    // Once start-up is over, so that its get_state is not among the commands.
    await this.page.waitForFunction(() => window.__setup);
    await session.send('Runtime.addBinding', { name: STANDIN_BINDING });
    // Every progress event as the page receives it, with the page shown at that moment.
    await this.page.evaluate(() => {
      window.__progress = [];
      window.setupHost.listen('progress', ({ payload }) => {
        window.__progress.push({ payload, page: document.querySelector('.pg.on')?.dataset.pg });
      });
    });
  }

  // The progress events the page has received: { payload, page shown then }.
  progress() {
    return this.page.evaluate(() => window.__progress);
  }

  // Resolves once the named page is the shown one.
  async onPage(name, timeout = 30000) {
    await this.page.waitForSelector(`.pg.on[data-pg="${name}"]`, { state: 'visible', timeout });
  }

  text(selector) {
    return this.page.textContent(selector);
  }

  click(selector) {
    return this.page.click(selector);
  }

  // Clicks a control that ends the installer: the page may go away before the click has
  // been confirmed.
  async clickToEnd(selector) {
    await this.page.click(selector, { noWaitAfter: true }).catch((error) => {
      if (!/closed|disconnected/i.test(error.message)) throw error;
    });
  }

  // The connection ends with the installer; closing it then is a no-op.
  async disconnect() {
    await this.browser.close().catch(() => {});
  }
}
