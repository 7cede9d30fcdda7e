// The system's close command (Alt+F4, the taskbar's Close window) while a pipeline runs: the
// installer ends at once with exit code 0, without a crash, and leaves its setup log whole.
// The pipeline is not waited for: one case closes while the game's bytes are being written and
// progress events keep coming, the other while the uninstall waits on a PowerShell that never
// returns.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, rmSync, symlinkSync } from 'node:fs';
import {
  PAYLOAD, SetupPages, findWindows, firstLine, roadLog, waitFor, windowInfo, withPrefix,
} from './harness.mjs';

const FOLDER = 'C:\\Games\\Gloamrift';
// Where tools/standins/wine/powershell-standin.sh puts the PowerShell stand-in.
const POWERSHELL = 'C:\\windows\\system32\\WindowsPowerShell\\v1.0\\powershell.exe';

// Puts the stand-in game, which runs until it is ended, where the installer finds PowerShell:
// every script the installer runs then blocks its pipeline for good. The prefix's file is a
// hard link into the template, so it is replaced, never written to.
function blockPowerShell(prefix) {
  const path = prefix.unix(POWERSHELL);
  rmSync(path);
  symlinkSync(PAYLOAD, path);
}

const cases = [
  {
    name: 'an install, closed while the game is written and progress events keep coming',
    args: [],
    title: 'Gloamrift Setup',
    prepare: async () => {},
    start: async (pages) => {
      await pages.click('#w-next');
      await pages.click('label:has(#lic-ok)');
      await pages.click('#l-next');
      await pages.page.fill('#dir', FOLDER);
      await pages.click('#d-next');
    },
    // A few of the game's chunks are written; many more are to come.
    midway: (progress) => progress.filter(({ payload }) => payload.pct > 8).length >= 3,
    after: async () => {},
  },
  {
    name: 'an uninstall, closed while it waits on a PowerShell that never returns',
    args: ['--uninstall', '--from-temp'],
    title: 'Uninstall Gloamrift',
    prepare: async (prefix) => {
      await prefix.installSilently(FOLDER);
      blockPowerShell(prefix);
      prefix.clearLog();
    },
    start: (pages) => pages.click('#u-go'),
    midway: (progress) => progress.some(({ payload }) => payload.label === 'Closing Gloamrift'),
    // Nothing after the stop of the game happened: the game and its record are still there.
    after: async (prefix) => {
      assert.equal(prefix.exists(`${FOLDER}\\Gloamrift.exe`), true);
      assert.notEqual(await prefix.regValues(), null);
    },
  },
];

for (const c of cases) {
  test(`${c.name}: exit code 0, no crash, the log whole`, () => withPrefix(async (prefix) => {
    await c.prepare(prefix);
    const setup = prefix.setup(c.args);
    const pages = await SetupPages.connect(prefix);
    await c.start(pages);
    await waitFor(async () => c.midway(await pages.progress()), { what: 'the pipeline to be under way' });

    await windowInfo(prefix, c.title, { close: true });
    assert.equal((await setup.ended()).code, 0);

    // A crash starts winedbg, which shows the "Program Error" dialog unless the prefix turned it
    // off (tools/standins/wine/prefix.sh does), and Wine reports it on standard error.
    assert.deepEqual(await findWindows('Program Error'), [], 'no crash dialog');
    assert.deepEqual(prefix.processes(/winedbg/i), [], 'no debugger was started for a crash');
    assert.doesNotMatch(setup.stderr, /unhandled|starting debugger|backtrace/i);
    // Every line complete (the file ends with a line feed) and in order; the pipeline's own
    // closing line is missing, because the installer did not wait for the pipeline to end.
    const log = readFileSync(prefix.logPath, 'utf8');
    assert.equal(log, [firstLine(...c.args), ...roadLog('window'), ''].join('\n'));
    await c.after(prefix);
  }));
}
