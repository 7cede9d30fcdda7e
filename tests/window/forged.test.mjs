// What another program on the desktop, or a page that asks for more than the run serves, can
// send the installer: forged window messages while an install runs, and page requests outside
// what the run's mode and folders allow. The window lives, the install completes, and nothing
// the user did not choose happens.
import { spawn } from 'node:child_process';
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { copyFileSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import {
  DATA_DIR, OUT, PAYLOAD, SetupPages, findWindows, logLine, sameBytes, waitFor, waitForWindow, windowInfo, withPrefix,
} from './harness.mjs';

const FORGER = join(OUT, 'tools', 'windowforger.exe');
const WS_VISIBLE = 0x10000000;

// Starts tools/probes/windowforger against the window titled `title`, forging for `seconds`
// once the file `go` exists; `rounds` collects the lines it prints, one per round.
function startForger(prefix, title, seconds, go) {
  const forger = { rounds: [], stderr: '' };
  forger.process = spawn('wine', [FORGER, title, String(seconds), go],
    { env: prefix.env, stdio: ['ignore', 'pipe', 'pipe'] });
  let pending = '';
  forger.process.stdout.setEncoding('utf8').on('data', (chunk) => {
    pending += chunk;
    const lines = pending.split('\n');
    pending = lines.pop();
    for (const line of lines) if (line.trim()) forger.rounds.push(JSON.parse(line));
  });
  forger.process.stderr.setEncoding('utf8').on('data', (chunk) => { forger.stderr += chunk; });
  forger.exited = new Promise((resolve) => forger.process.on('exit', resolve));
  return forger;
}

test('messages that another program forges while an install runs leave the window open and the install whole', () => withPrefix(async (prefix) => {
  const folder = 'C:\\Games\\Forged';
  const setup = prefix.setup();
  const pages = await SetupPages.connect(prefix);
  await pages.click('#w-next');
  await pages.click('label:has(#lic-ok)');
  await pages.click('#l-next');
  await pages.onPage('dest');
  await pages.page.fill('#dir', folder);

  // Ready before the install starts, the forger begins once the install runs.
  const go = 'C:\\forge-now';
  const forger = startForger(prefix, 'Gloamrift Setup', 300, go);
  try {
    await waitFor(() => forger.rounds.length > 0 || forger.process.exitCode !== null,
      { timeout: 60000, what: 'the forger to find the window' });
    assert.equal(forger.rounds.length, 1, `the forger found no window: ${forger.stderr}`);
    await pages.click('#d-next');
    await pages.onPage('progress');
    writeFileSync(prefix.unix(go), '');
    // The forger stops once the window has gone.
    await waitFor(() => forger.rounds.length > 2 || forger.process.exitCode !== null, { what: 'forged messages' });
    assert.ok(forger.rounds.length > 2, 'the window went at the first forged messages');
    assert.equal(await pages.page.isVisible('.pg.on[data-pg="done"]'), false, 'messages were forged while the install ran');
    await pages.onPage('done', 120000);
  } finally {
    forger.process.kill('SIGKILL');
  }
  // Each message the window handles reached it, except those the system will not post for
  // carrying a pointer.
  assert.deepEqual(forger.rounds.at(-1).posted, {
    task: true, close: true, dpi_changed: true, nc_calc_size: false, moving: false, size: true, move: true,
    set_focus: true, nc_hit_test: true,
  });
  assert.equal(await pages.text('#z-h'), 'Gloamrift is ready');
  assert.ok(sameBytes(prefix.unix(`${folder}\\Gloamrift.exe`), PAYLOAD), 'the game is in place');
  assert.deepEqual((await prefix.regValues()).InstallLocation, ['REG_SZ', folder]);
  // The window is still there, under its own title, and the bridge still answers.
  assert.equal((await windowInfo(prefix, 'Gloamrift Setup')).style & WS_VISIBLE, WS_VISIBLE);
  assert.equal(await pages.page.evaluate(() => window.setupHost.invoke('get_state', {}).then((s) => s.mode)), 'update');

  await pages.clickToEnd('#z-close');
  assert.equal((await setup.ended()).code, 0);
}));

// The page's call, answered: 'resolved', or the text it was rejected with.
function ask(pages, command, args) {
  return pages.page.evaluate(([c, a]) => window.setupHost.invoke(c, a).then(() => 'resolved',
    (error) => String(error?.message ?? error)), [command, args]);
}

test('the bridge refuses and logs what the run does not serve: uninstall and another folder\'s launch in install mode, install in uninstall mode', () => withPrefix(async (prefix) => {
  const folder = 'C:\\Games\\Gloamrift';
  await prefix.installSilently(folder);
  mkdirSync(prefix.unix(DATA_DIR), { recursive: true });
  writeFileSync(join(prefix.unix(DATA_DIR), 'collection.json'), '{}');
  const elsewhere = 'C:\\Elsewhere';
  mkdirSync(prefix.unix(elsewhere), { recursive: true });
  copyFileSync(PAYLOAD, join(prefix.unix(elsewhere), 'Gloamrift.exe'));
  const record = await prefix.regValues();
  prefix.clearLog();

  const setup = prefix.setup();
  const pages = await SetupPages.connect(prefix);
  const refused = [
    ['uninstall', { removeData: true }, 'command `uninstall` is only allowed in uninstall mode'],
    ['launch', { dir: elsewhere }, 'command `launch` is not allowed for C:\\Elsewhere: Gloamrift was not installed there'],
    ['launch', { dir: '\\\\server\\share\\Gloamrift' },
      'command `launch` is not allowed for \\\\server\\share\\Gloamrift: Gloamrift was not installed there'],
  ];
  for (const [command, args, message] of refused) assert.equal(await ask(pages, command, args), message);
  assert.deepEqual(prefix.logLines().slice(4), refused.map(([, , message]) => logLine('page request refused', { message })));
  assert.equal(readFileSync(join(prefix.unix(DATA_DIR), 'collection.json'), 'utf8'), '{}');
  assert.deepEqual(await prefix.regValues(), record);
  assert.deepEqual(prefix.processes(/\\Gloamrift\.exe/), [], 'no game was started');
  assert.equal((await findWindows('Gloamrift Setup')).length, 1, 'the window is still there');

  // The recorded folder, named in any form that Windows reads as it, is the one the game starts from.
  await pages.page.evaluate(() => { window.setupHost.invoke('launch', { dir: 'c:\\GAMES\\Elsewhere\\..\\gloamrift\\' }); });
  assert.equal((await setup.ended()).code, 0);
  await waitForWindow('Gloamrift');
  assert.equal(prefix.processes(/\\Gloamrift\.exe/i).length, 1, 'the game runs');

  const relocating = prefix.setup(['--uninstall'], { program: `${folder}\\Uninstall Gloamrift.exe` });
  assert.equal((await relocating.ended()).code, 0);
  const uninstallPages = await SetupPages.connect(prefix);
  const message = 'command `install` is not allowed in uninstall mode';
  assert.equal(await ask(uninstallPages, 'install', { dir: elsewhere, desktop: true, startmenu: true }), message);
  assert.equal(prefix.logLines().at(-1), logLine('page request refused', { message }));
  assert.ok(sameBytes(join(prefix.unix(elsewhere), 'Gloamrift.exe'), PAYLOAD));
  assert.equal(prefix.exists(`${elsewhere}\\Uninstall Gloamrift.exe`), false);
  assert.deepEqual(await prefix.regValues(), record);
}));
