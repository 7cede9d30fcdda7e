// The installer's pages walked by clicking, in the shipped .exe under Wine: the commands the
// pages send, the progress they are shown, and what the engine leaves on the machine.
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import {
  existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmdirSync, statfsSync, statSync, symlinkSync,
  writeFileSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import {
  DATA_DIR, DEFAULT_DIR, OUT, PAYLOAD, PROFILE, SETUP_EXE, SetupPages, TEMP, UNINSTALL_KEY, VERSION, findWindows, firstLine,
  logArguments, pressKeys, roadLog, sameBytes, waitFor, waitForWindow, withPrefix,
} from './harness.mjs';

const START_LINK = `${PROFILE}\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\Gloamrift.lnk`;
const DESKTOP_LINK = `${PROFILE}\\Desktop\\Gloamrift.lnk`;
const RECORD_VALUES = ['DisplayIcon', 'DisplayName', 'DisplayVersion', 'EstimatedSize', 'InstallLocation', 'NoModify',
  'NoRepair', 'Publisher', 'QuietUninstallString', 'Shortcuts', 'URLInfoAbout', 'UninstallString'];
// The interpreter that deletes the relocated uninstaller once it has ended: hidden, it waits on
// the end of the pipe that the uninstaller holds.
const REMOVAL = /cmd\.exe.*gloamrift_ended/i;
const RELOCATED = `${TEMP}\\Gloamrift-Uninstall.exe`;
// Holds a file open for reading, sharing read access only, until its standard input ends.
const FILEHOLDER = join(OUT, 'tools', 'fileholder.exe');

// The install pipeline's 131 reports: 2 and 8, 125 chunk reports rising to 80, then 82, 86,
// 94 and 100; every one of them shown on the progress page, with both keys.
function assertInstallProgress(progress) {
  const reports = progress.map(({ payload }) => [payload.pct, payload.label]);
  assert.equal(reports.length, 131);
  assert.deepEqual(reports.slice(0, 2), [[2, 'Preparing the arcane circle'], [8, 'Unsealing Veyloria']]);
  assert.deepEqual(reports.slice(-5), [[80, 'Awakening the Starborn'], [82, 'Writing the uninstall rune'],
    [86, 'Carving shortcuts'], [94, 'Registering with Windows'], [100, 'Gloamrift is ready']]);
  reports.slice(1).forEach(([pct], i) => assert.ok(pct > reports[i][0], `report ${i + 1} does not rise`));
  assert.deepEqual(progress.filter((p) => p.page !== 'progress' || Object.keys(p.payload).join() !== 'pct,label'), []);
}

async function assertInstalled(prefix, folder, shortcuts) {
  assert.ok(sameBytes(prefix.unix(`${folder}\\Gloamrift.exe`), PAYLOAD), 'the game is in place');
  assert.ok(sameBytes(prefix.unix(`${folder}\\Uninstall Gloamrift.exe`), SETUP_EXE), 'the uninstaller is in place');
  assert.equal(prefix.exists(`${folder}\\Gloamrift.exe.new`), false);
  const record = await prefix.regValues();
  assert.deepEqual(Object.keys(record).sort(), RECORD_VALUES);
  assert.deepEqual([record.InstallLocation, record.DisplayVersion, record.Shortcuts],
    [['REG_SZ', folder], ['REG_SZ', VERSION], ['REG_SZ', shortcuts.join('|')]]);
  for (const link of [START_LINK, DESKTOP_LINK]) assert.equal(prefix.exists(link), shortcuts.includes(link), link);
}

describe('install', () => {
  test('welcome, licence and destination lead through progress to done; Close quits', () => withPrefix(async (prefix) => {
    const setup = prefix.setup();
    const pages = await SetupPages.connect(prefix);
    const state = await pages.page.evaluate(() => window.setupHost.invoke('get_state', {}));
    assert.deepEqual(Object.keys(state),
      ['version', 'mode', 'default_dir', 'existing_dir', 'existing_version', 'license', 'size_mb', 'data_dir', 'lang']);
    assert.deepEqual({ ...state, license: state.license.length, size_mb: typeof state.size_mb }, {
      version: VERSION, mode: 'install', default_dir: DEFAULT_DIR, existing_dir: null, existing_version: null,
      license: 745, size_mb: 'number', data_dir: DATA_DIR, lang: 'en',
    });
    pages.commands.length = 0;

    await pages.onPage('welcome');
    await pages.click('#w-next');
    await pages.onPage('license');
    assert.equal(await pages.page.isDisabled('#l-next'), true);
    await pages.click('label:has(#lic-ok)');
    await pages.click('#l-next');
    await pages.onPage('dest');
    assert.equal(await pages.page.inputValue('#dir'), DEFAULT_DIR);
    await pages.page.fill('#dir', '  C:\\Games\\My Gloamrift  ');
    await pages.click('label:has(#o-desk)');
    await pages.click('#d-next');
    await pages.onPage('done');

    assert.deepEqual(pages.commands, [{ command: 'check_dir', args: { dir: 'C:\\Games\\My Gloamrift' } },
      { command: 'install', args: { dir: 'C:\\Games\\My Gloamrift', desktop: false, startmenu: true } }]);
    assertInstallProgress(await pages.progress());
    assert.equal(await pages.text('#p-pct'), '100%');
    assert.equal(await pages.text('#z-h'), 'Gloamrift is ready');
    await assertInstalled(prefix, 'C:\\Games\\My Gloamrift', [START_LINK]);

    await pages.clickToEnd('#z-close');
    const exit = await setup.ended();
    assert.equal(exit.code, 0);
    assert.deepEqual(prefix.hostCommands().at(-1), { command: 'quit', args: {} });
    assert.deepEqual(prefix.processes(REMOVAL), [], 'quit without an uninstall removes nothing');
    assert.deepEqual(prefix.logLines(), roadLog('window install',
      { version: VERSION, args: logArguments(), folder: 'C:\\Games\\My Gloamrift' }));
  }));

  test('a folder too long for Windows stays on the destination page; one that cannot be created shows the error page; Try again walks the flow again', () => withPrefix(async (prefix) => {
    const setup = prefix.setup();
    const pages = await SetupPages.connect(prefix);
    await pages.click('#w-next');
    await pages.click('label:has(#lic-ok)');
    await pages.click('#l-next');
    // A folder whose files would pass Windows' path limit is refused on the destination page.
    const deep = `C:\\Deep\\${'d'.repeat(100)}\\${'e'.repeat(100)}\\${'f'.repeat(22)}`;
    await pages.page.fill('#dir', deep);
    await pages.click('#d-next');
    await pages.page.waitForSelector('#d-msg', { state: 'visible' });
    assert.equal(await pages.text('#d-msg'), `Couldn't install to ${deep}: the path is too long for Windows. `
      + `${deep}\\Uninstall Gloamrift.exe.new would have 260 characters, and Windows allows 259. Choose a shorter folder.`);
    assert.equal(await pages.page.isVisible('.pg.on[data-pg="dest"]'), true);
    assert.deepEqual(pages.commands, [{ command: 'check_dir', args: { dir: deep } }]);
    assert.equal(prefix.exists('C:\\Deep'), false);
    pages.commands.length = 0;

    await pages.page.fill('#dir', 'Q:\\nowhere\\Gloamrift');
    await pages.click('#d-next');
    await pages.onPage('error');
    assert.match(await pages.text('#e-msg'), /^Couldn't create Q:\\nowhere\\Gloamrift: .+ \(os error \d+\)$/s);
    assert.deepEqual(pages.commands, [{ command: 'check_dir', args: { dir: 'Q:\\nowhere\\Gloamrift' } },
      { command: 'install', args: { dir: 'Q:\\nowhere\\Gloamrift', desktop: true, startmenu: true } }]);
    // The steps keep showing where the install failed.
    assert.deepEqual(await pages.page.$$eval('#steps li', (items) => items.map((li) => li.className)),
      ['did', 'did', 'did', 'on', '']);
    assert.equal(await prefix.regValues(), null);

    await pages.click('#e-retry');
    await pages.onPage('welcome');
    await pages.click('#w-next');
    assert.equal(await pages.page.isChecked('#lic-ok'), true);
    await pages.click('#l-next');
    assert.equal(await pages.page.inputValue('#dir'), 'Q:\\nowhere\\Gloamrift');
    await pages.page.fill('#dir', 'C:\\Games\\Second Try');
    await pages.click('#d-next');
    await pages.onPage('done');
    assert.equal(pages.commands.length, 4);
    await assertInstalled(prefix, 'C:\\Games\\Second Try', [START_LINK, DESKTOP_LINK]);
    await pages.clickToEnd('#z-close');
    assert.equal((await setup.ended()).code, 0);
  }));

  test('a drive without room for the install is named on the destination page before anything starts', () => withPrefix(async (prefix) => {
    // Drive T: is a 60 MB tmpfs (mounting one needs root, as the Wine suites have).
    const mount = mkdtempSync(join(tmpdir(), 'gloamrift-full-'));
    execFileSync('mount', ['-t', 'tmpfs', '-o', 'size=60m', 'tmpfs', mount]);
    try {
      symlinkSync(mount, join(prefix.root, 'dosdevices', 't:'));
      const setup = prefix.setup();
      const pages = await SetupPages.connect(prefix);
      await pages.click('#w-next');
      await pages.click('label:has(#lic-ok)');
      await pages.click('#l-next');
      await pages.page.fill('#dir', 'T:\\Games\\Gloamrift');
      await pages.click('#d-next');
      await pages.page.waitForSelector('#d-msg', { state: 'visible' });
      const needed = Math.ceil(((statSync(PAYLOAD).size + statSync(SETUP_EXE).size) * 10) / 2 ** 20) / 10;
      const { bavail, bsize } = statfsSync(mount);
      const free = Math.floor((bavail * bsize * 10) / 2 ** 20) / 10;
      assert.equal(await pages.text('#d-msg'), 'Couldn\'t install to T:\\Games\\Gloamrift: there isn\'t enough space on '
        + `T:. Gloamrift needs ${needed} MB there and ${free} MB is free. Free some space or choose another folder.`);
      assert.equal(await pages.page.isVisible('.pg.on[data-pg="dest"]'), true);
      assert.deepEqual(pages.commands, [{ command: 'check_dir', args: { dir: 'T:\\Games\\Gloamrift' } }]);
      assert.deepEqual(readdirSync(mount), []);
      await pages.clickToEnd('#wclose');
      assert.equal((await setup.ended()).code, 0);
    } finally {
      execFileSync('umount', ['--lazy', mount]);
      rmdirSync(mount);
    }
  }));

  test('a damaged installer shows the error page and leaves the installed game as it was', () => withPrefix(async (prefix) => {
    const folder = 'C:\\Games\\Installed Gloamrift';
    await prefix.installSilently(folder);
    const record = await prefix.regValues();
    // A copy of the installer with one byte of the game flipped.
    const image = readFileSync(SETUP_EXE);
    const game = readFileSync(PAYLOAD);
    const offset = image.indexOf(game.subarray(0, 1 << 16));
    assert.ok(offset >= 0, 'the game is inside the installer');
    image[offset + (game.length >> 1)] ^= 0x01;
    const damaged = join(prefix.root, '..', 'Gloamrift-Setup.exe');
    writeFileSync(damaged, image);

    prefix.setup([], { program: damaged });
    const pages = await SetupPages.connect(prefix);
    await pages.click('#w-next');
    await pages.onPage('error');
    assert.equal(await pages.text('#e-msg'), 'The installer is damaged (the game inside it fails its checksum). '
      + 'Download Gloamrift Setup again; the installed game was not changed.');
    assert.ok(sameBytes(prefix.unix(`${folder}\\Gloamrift.exe`), PAYLOAD), 'the installed game is unchanged');
    assert.equal(prefix.exists(`${folder}\\Gloamrift.exe.new`), false);
    assert.deepEqual(await prefix.regValues(), record);
  }));
});

describe('update and reinstall', () => {
  const folder = 'C:\\Games\\Installed Gloamrift';
  const cases = [
    { name: 'an older version: Update, then Launch Gloamrift starts the game', recorded: '0.1.4.9',
      heading: 'A new spell awaits', button: 'Update', paragraph: `Update Gloamrift from v0.1.4.9 to v${VERSION}.`,
      end: '#z-launch', command: { command: 'launch', args: { dir: folder } } },
    { name: 'the same version: Reinstall, then Close', recorded: VERSION, heading: 'Already in your spellbook',
      button: 'Reinstall', paragraph: `Gloamrift v${VERSION} is already installed.`,
      end: '#z-close', command: { command: 'quit', args: {} } },
  ];
  for (const c of cases) {
    test(c.name, () => withPrefix(async (prefix) => {
      await prefix.installSilently(folder, '--no-desktop');
      await prefix.reg('add', UNINSTALL_KEY, '/v', 'DisplayVersion', '/t', 'REG_SZ', '/d', c.recorded, '/f');
      const setup = prefix.setup();
      const pages = await SetupPages.connect(prefix);
      await pages.onPage('welcome');
      assert.equal(await pages.text('#w-h'), c.heading);
      assert.equal(await pages.text('#w-next'), c.button);
      assert.ok((await pages.text('#w-p')).startsWith(c.paragraph));
      await pages.click('#w-next');
      await pages.onPage('done');
      assert.equal(await pages.text('#z-h'), 'Gloamrift is updated');
      // The update keeps both shortcut boxes ticked, whatever the first install chose.
      assert.deepEqual(pages.commands, [{ command: 'install', args: { dir: folder, desktop: true, startmenu: true } }]);
      assertInstallProgress(await pages.progress());
      await assertInstalled(prefix, folder, [START_LINK, DESKTOP_LINK]);

      await pages.clickToEnd(c.end);
      const exit = await setup.ended();
      assert.equal(exit.code, 0);
      assert.deepEqual(prefix.hostCommands().at(-1), c.command);
      if (c.command.command === 'launch') {
        await waitForWindow('Gloamrift');
        assert.equal(prefix.processes(/Installed Gloamrift\\Gloamrift\.exe/).length, 1, 'the game runs');
      } else {
        assert.deepEqual(prefix.processes(/\\Gloamrift\.exe/), [], 'no game was started');
      }
    }));
  }
});

describe('uninstall', () => {
  const folder = 'C:\\Games\\Gloamrift';
  const uninstallWindow = async () => (await findWindows('Uninstall Gloamrift'))[0];
  // The ways to close the done page; after each, the relocated uninstaller goes once it has
  // ended. A script's silent install into the same folder before the window closes stays.
  const cases = [
    { name: 'the Close button', removeData: false, reinstall: true, close: (pages) => pages.clickToEnd('#z-close') },
    { name: 'Alt+F4', removeData: true, close: async () => pressKeys(await uninstallWindow(), 'alt+F4') },
    { name: 'the Close button and Alt+F4 at once', removeData: false, close: async (pages) => {
      const window = await uninstallWindow();
      await Promise.all([pages.clickToEnd('#z-close'), pressKeys(window, 'alt+F4')]);
    } },
  ];
  for (const c of cases) {
    test(`the relocated uninstaller removes Gloamrift and its folder; after ${c.name} the uninstaller goes, once${c.reinstall ? '; a reinstall stays' : ''}`, () => withPrefix(async (prefix) => {
      await prefix.installSilently(folder);
      mkdirSync(prefix.unix(DATA_DIR), { recursive: true });
      writeFileSync(join(prefix.unix(DATA_DIR), 'collection.json'), '{}');
      prefix.clearLog();

      const relocating = prefix.setup(['--uninstall'], { program: `${folder}\\Uninstall Gloamrift.exe` });
      assert.equal((await relocating.ended()).code, 0);
      const pages = await SetupPages.connect(prefix);
      await pages.onPage('unconfirm');
      assert.equal(await pages.text('#bartitle'), 'Uninstall Gloamrift');
      if (c.removeData) await pages.click('label:has(#u-data)');
      await pages.click('#u-go');
      await pages.onPage('done');
      assert.equal(await pages.text('#z-h'), 'Farewell, for now');
      assert.equal(await pages.page.isVisible('#z-launch'), false);
      assert.deepEqual(pages.commands, [{ command: 'uninstall', args: { removeData: c.removeData } }]);
      assert.deepEqual((await pages.progress()).map(({ payload, page }) => [payload.pct, payload.label, page]), [
        [10, 'Closing Gloamrift'], [35, 'Removing shortcuts'], [60, 'Removing game files'],
        ...(c.removeData ? [[75, 'Erasing saved progress']] : []), [90, 'Unregistering'],
        [100, 'Gloamrift has been removed']].map((report) => [...report, 'progress']));

      // The folder has gone with the uninstall; only the running uninstaller's own file waits.
      assert.equal(await prefix.regValues(), null);
      assert.equal(prefix.exists(folder), false);
      assert.equal(prefix.exists('C:\\Games'), true);
      assert.equal(prefix.exists(START_LINK) || prefix.exists(DESKTOP_LINK), false);
      assert.equal(existsSync(prefix.unix(DATA_DIR)), !c.removeData);
      assert.equal(prefix.exists(RELOCATED), true);
      if (c.reinstall) await prefix.installSilently(folder);

      // One interpreter waits from the copy's start on, and starts nothing before its end.
      const [waiting, ...more] = prefix.processes(REMOVAL);
      assert.deepEqual(more, []);
      assert.ok(waiting, 'an interpreter waits for the uninstaller\'s end');
      // Each time the interpreter starts a program, Wine forks it first, and for a moment the
      // fork shows the interpreter's command line: only a process seen twice counts.
      const sightings = new Map();
      const look = () => {
        for (const { pid } of prefix.processes(REMOVAL)) sightings.set(pid, (sightings.get(pid) ?? 0) + 1);
      };
      await c.close(pages);
      await waitFor(() => {
        look();
        return !prefix.exists(RELOCATED);
      }, { interval: 50, what: 'the relocated uninstaller to go' });
      const uninstallers = prefix.processes(/Gloamrift-Uninstall\.exe/).filter(({ command }) => !REMOVAL.test(command));
      assert.deepEqual(uninstallers, [], 'the uninstaller has ended');
      await waitFor(() => {
        look();
        return prefix.processes(REMOVAL).length === 0;
      }, { interval: 50, what: 'the interpreter to end' });
      const others = [...sightings].filter(([pid, seen]) => pid !== waiting.pid && seen > 1);
      assert.deepEqual(others, [], `one removal interpreter: ${JSON.stringify([...sightings])}`);
      assert.equal(prefix.exists('C:\\Games'), true);
      const reinstalled = roadLog('silent install', { version: VERSION, args: logArguments('/S', `/D=${folder}`), folder });
      if (c.reinstall) await assertInstalled(prefix, folder, [START_LINK, DESKTOP_LINK]);
      else assert.equal(prefix.exists(folder), false);
      // The uninstaller logs its start and hands over; the relocated copy's own road follows.
      const uninstalled = roadLog('window uninstall', {
        version: VERSION, args: logArguments('--uninstall', '--from-temp'), folder, data_removed: String(c.removeData),
      });
      assert.deepEqual(prefix.logLines(), [firstLine('--uninstall'), ...uninstalled,
        ...(c.reinstall ? reinstalled : [])]);
    }));
  }

  test('a game held open stays, with its record and uninstaller, and the uninstall ends on the error page', () => withPrefix(async (prefix) => {
    await prefix.installSilently(folder);
    const record = await prefix.regValues();
    const holder = spawn('wine', [FILEHOLDER, `${folder}\\Gloamrift.exe`], {
      env: prefix.env, stdio: ['pipe', 'pipe', 'ignore'],
    });
    const [held] = await once(holder.stdout, 'data');
    assert.equal(held.toString(), 'holding\r\n');

    const relocating = prefix.setup(['--uninstall'], { program: `${folder}\\Uninstall Gloamrift.exe` });
    assert.equal((await relocating.ended()).code, 0);
    const pages = await SetupPages.connect(prefix);
    await pages.onPage('unconfirm');
    await pages.click('#u-go');
    await pages.onPage('error');
    assert.match(await pages.text('#e-msg'), /^couldn't remove Gloamrift\.exe: .+ \(os error (5|32)\)$/s);
    assert.deepEqual(await prefix.regValues(), record);
    assert.ok(sameBytes(prefix.unix(`${folder}\\Gloamrift.exe`), PAYLOAD), 'the game stays');
    assert.ok(sameBytes(prefix.unix(`${folder}\\Uninstall Gloamrift.exe`), SETUP_EXE), 'the uninstaller stays');
    holder.stdin.end();
    await once(holder, 'exit');
  }));
});
