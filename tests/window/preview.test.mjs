// The page preview: "--screen=" opens the pages at one of them, "--capture=" saves a PNG of the
// web view and ends the installer. Driven on the shipped installer; the stand-in runtime
// records every script the host runs in the page and every capture it was asked for.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, statSync, writeFileSync, existsSync } from 'node:fs';
import { join } from 'node:path';
import { SetupPages, run, withPrefix } from './harness.mjs';

const FOLDER = 'C:\\Games\\Gloamrift';
const PNG_SIGNATURE = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
const LABEL = 'Awakening the Starborn';

// The script the host runs for a page name and a percentage, as the page receives it.
function screenScript(screen, pct) {
  return `(function t(){ if(!window.__setup) return setTimeout(t,100); var s=window.__setup; if('${screen}'==='license')`
    + '{var c=document.querySelector(\'#lic-ok\'); c.checked=true; c.onchange({target:c});} '
    + `s.show('${screen}'); if(${pct}) s.setPct(${pct},'${LABEL}'); })()`;
}

// A PNG's width and height, from its header chunk; null when the file is not a whole PNG (its
// signature first, its end chunk last).
function pngSize(path) {
  const bytes = readFileSync(path);
  if (!bytes.subarray(0, 8).equals(PNG_SIGNATURE)) return null;
  if (bytes.subarray(bytes.length - 8, bytes.length - 4).toString('latin1') !== 'IEND') return null;
  return { width: bytes.readUInt32BE(16), height: bytes.readUInt32BE(20) };
}

// The brightness (0-255) of each pixel of one row of a PNG, from x0 to x1 (ImageMagick, as a
// plain-text greymap).
async function rowBrightness(path, y, x0, x1) {
  const result = await run('convert', [path, '-crop', `${x1 - x0}x1+${x0}+${y}`, '+repage', '-colorspace', 'Gray',
    '-depth', '8', '-compress', 'none', 'pgm:-']);
  assert.equal(result.code, 0, result.stderr);
  return result.stdout.trim().split(/\s+/).slice(4).map(Number);
}

// Runs the installer with `args` until it ends by itself; its exit code.
async function exitCode(prefix, args) {
  return (await prefix.setup(args).ended(60000)).code;
}

// The page state that the preview changes.
function pageState(pages) {
  return pages.page.evaluate(() => ({
    shown: [...document.querySelectorAll('.pg.on')].map((p) => p.dataset.pg),
    pg: window.__setup.S.pg,
    hist: window.__setup.S.hist,
    licenceTicked: document.querySelector('#lic-ok').checked,
    nextEnabled: !document.querySelector('#l-next').disabled,
    fill: document.querySelector('#fill').style.width,
    label: document.querySelector('#p-label').textContent,
    pwned: window.__pwned === 1,
  }));
}

test('--screen opens the named page; the percentage and the name are read strictly', () => withPrefix(async (prefix) => {
  const cases = [
    {
      value: 'license',
      script: screenScript('license', 0),
      check: (s) => {
        assert.deepEqual(s.shown, ['license']);
        assert.equal(s.licenceTicked, true);
        assert.equal(s.nextEnabled, true);
        assert.deepEqual(s.hist, ['welcome'], 'the page shown before is in the history');
      },
    },
    {
      value: 'progress:75',
      script: screenScript('progress', 75),
      check: (s) => {
        assert.deepEqual(s.shown, ['progress']);
        assert.equal(s.fill, '75%');
        assert.equal(s.label, LABEL);
      },
    },
    ...['progress:abc', 'progress:'].map((value) => ({
      value,
      script: screenScript('progress', 0),
      check: (s) => {
        assert.deepEqual(s.shown, ['progress']);
        assert.notEqual(s.fill, '75%');
        assert.notEqual(s.label, LABEL, 'the bar is left alone');
      },
    })),
    {
      value: 'd.e-s;t ()',
      script: screenScript('dest', 0),
      check: (s) => assert.deepEqual(s.shown, ['dest']),
    },
    {
      value: "x');window.__pwned=1;('",
      script: screenScript('xwindowpwned1', 0),
      check: (s) => {
        assert.equal(s.pwned, false, 'nothing ran from the name');
        assert.equal(s.pg, 'xwindowpwned1');
        assert.deepEqual(s.shown, [], 'no page has that name');
      },
    },
  ];
  for (const c of cases) {
    const setup = prefix.setup([`--screen=${c.value}`]);
    const pages = await SetupPages.connect(prefix);
    await pages.page.waitForFunction((pg) => window.__setup.S.pg === pg, c.script.match(/show\('(\w*)'\)/)[1]);
    c.check(await pageState(pages));
    // Run once, for the one finished load (never for the load that only started).
    assert.deepEqual(prefix.standinLog('execute_script').map((r) => r.script), [c.script], c.value);
    await pages.disconnect();
    setup.kill();
    await setup.exited;
  }
}));

test('a reload runs the script again; without the prefixes nothing is run or captured', () => withPrefix(async (prefix) => {
  let setup = prefix.setup(['--screen=done']);
  let pages = await SetupPages.connect(prefix);
  await pages.onPage('done');
  await pages.page.evaluate(() => location.reload());
  await pages.page.waitForFunction(() => window.__setup?.S.pg === 'done');
  assert.equal(prefix.standinLog('execute_script').length, 2);
  await pages.disconnect();
  setup.kill();
  await setup.exited;

  setup = prefix.setup([]);
  pages = await SetupPages.connect(prefix);
  await pages.onPage('welcome');
  await pages.page.evaluate(() => location.reload());
  await pages.page.waitForFunction(() => window.__setup);
  assert.deepEqual(prefix.standinLog('execute_script'), []);
  assert.deepEqual(prefix.standinLog('capture_preview'), []);
  assert.equal(setup.process.exitCode, null, 'still open');
  await pages.disconnect();
  setup.kill();
}));

test('--capture saves the web view as a 960 x 600 PNG and ends with 0; the bar shows 75 %', () => withPrefix(async (prefix) => {
  // Where the bar is, from the page itself.
  const setup = prefix.setup(['--screen=progress:75']);
  const pages = await SetupPages.connect(prefix);
  await pages.page.waitForFunction((label) => document.querySelector('#p-label').textContent === label, LABEL);
  const bar = await pages.page.evaluate(() => {
    const box = document.querySelector('.bar').getBoundingClientRect();
    return { left: Math.round(box.left), right: Math.round(box.right), middle: Math.round(box.top + box.height / 2) };
  });
  await pages.disconnect();
  setup.kill();
  await setup.exited;

  const image = join(prefix.root, '..', 'progress.png');
  const code = await exitCode(prefix, ['--screen=progress:75', `--capture=Z:${image.replaceAll('/', '\\')}`]);
  assert.equal(code, 0);
  assert.deepEqual(pngSize(image), { width: 960, height: 600 });
  const [record] = prefix.standinLog('capture_preview');
  assert.equal(record.result, 0);
  assert.equal(record.written, statSync(image).size);

  // The fill is bright, the empty track dark: the fill ends about three quarters along.
  const row = await rowBrightness(image, bar.middle, bar.left, bar.right);
  const threshold = (Math.max(...row) + Math.min(...row)) / 2;
  const end = row.findLastIndex((v) => v > threshold);
  const fraction = (end + 1) / row.length;
  assert.ok(Math.abs(fraction - 0.75) < 0.06, `the fill ends at ${(fraction * 100).toFixed(1)} % of the track`);
}));

test('--capture delays: none, 4 s, and 4 s for a delay that is not a number', () => withPrefix(async (prefix) => {
  const image = join(prefix.root, '..', 'delay.png');
  const target = `Z:${image.replaceAll('/', '\\')}`;
  // From the finished load (when the hook runs the page script) to the capture's start, in
  // the stand-in's record: start-up time, which varies with the machine's load, is not in it.
  // "|0" is told from the 4 s default by not waiting for it; a busy machine may take seconds.
  for (const [suffix, atLeast, below] of [['|0', 0, 4000], ['', 4000, Infinity], ['|-5', 4000, Infinity],
    ['|5s', 4000, Infinity]]) {
    const code = await exitCode(prefix, ['--screen=welcome', `--capture=${target}${suffix}`]);
    assert.equal(code, 0, suffix);
    assert.ok(pngSize(image), suffix);
    const [script] = prefix.standinLog('execute_script');
    const [capture] = prefix.standinLog('capture_preview');
    const delay = capture.at - script.at;
    assert.ok(delay >= atLeast && delay < below, `"${suffix}": captured ${delay} ms after the load`);
  }
}));

test('--capture that cannot start ends with 3 and leaves no file; an existing file is replaced', () => withPrefix(async (prefix) => {
  const missing = join(prefix.root, '..', 'no-such-folder', 'x.png');
  for (const value of [`Z:${missing.replaceAll('/', '\\')}|0`, '|0', '']) {
    const code = await exitCode(prefix, [`--capture=${value}`]);
    assert.equal(code, 3, `--capture=${value}`);
  }
  assert.equal(existsSync(missing), false);
  assert.deepEqual(prefix.standinLog('capture_preview'), [], 'no capture was started');

  // Larger than any capture: a file that was not truncated would keep its tail.
  const existing = join(prefix.root, '..', 'old.png');
  writeFileSync(existing, Buffer.alloc(8 << 20, 0x41));
  const code = await exitCode(prefix, [`--capture=Z:${existing.replaceAll('/', '\\')}|0`]);
  assert.equal(code, 0);
  assert.deepEqual(pngSize(existing), { width: 960, height: 600 });
}));

test('a silent install with both prefixes installs and neither opens nor captures anything', () => withPrefix(async (prefix) => {
  const image = join(prefix.root, '..', 'silent.png');
  await prefix.installSilently(FOLDER, '--screen=done', `--capture=Z:${image.replaceAll('/', '\\')}|0`);
  assert.equal(prefix.exists(`${FOLDER}\\Gloamrift.exe`), true);
  assert.equal(existsSync(image), false);
  assert.deepEqual(prefix.standinLog(), [], 'the web view was never started');
}));
