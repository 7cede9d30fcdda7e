// The interactive start when the web view cannot be had: no WebView2 Runtime (a notice, the
// download page, exit 0), and a runtime that refuses to create the web view (exit 101).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { chmodSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import {
  RUNTIME_KEY, firstLine, logLine, logPattern, pressKeys, waitFor, waitForWindow, windowInfo, withPrefix,
} from './harness.mjs';

const NOTICE = 'Gloamrift needs the Microsoft Edge WebView2 Runtime, which is missing on this PC. The download page '
  + 'will open now; install it, then run Gloamrift Setup again.';

test('without the runtime: the notice, then the download page in the browser, exit 0', () => withPrefix(async (prefix) => {
  await prefix.reg('delete', RUNTIME_KEY, '/v', 'EBWebView', '/f', '/reg:32');
  // Wine's start hands an address to winebrowser, which opens it with xdg-open from PATH.
  const bin = join(prefix.root, '..', 'bin');
  const opened = join(prefix.root, '..', 'opened.txt');
  mkdirSync(bin);
  writeFileSync(join(bin, 'xdg-open'), `#!/bin/sh\nprintf '%s\\n' "$@" >> '${opened}'\n`);
  chmodSync(join(bin, 'xdg-open'), 0o755);

  const setup = prefix.setup([], { env: { PATH: `${bin}:${process.env.PATH}` } });
  const notice = await waitForWindow('Gloamrift Setup');
  const info = await windowInfo(prefix, 'Gloamrift Setup');
  assert.deepEqual(info.texts.filter(Boolean).sort(), ['OK', NOTICE].sort(), 'one OK button and the notice');
  await pressKeys(notice, 'Return');

  assert.equal((await setup.ended()).code, 0);
  const address = await waitFor(() => { try { return readFileSync(opened, 'utf8'); } catch { return null; } },
    { what: 'the browser to be started' });
  assert.equal(address, 'https://go.microsoft.com/fwlink/p/?LinkId=2124703\n');
  assert.deepEqual(prefix.logLines(), [firstLine(), logLine('opening UI')]);
  assert.deepEqual(prefix.standinLog(), [], 'no web view was attempted');
}));

for (const failure of ['environment', 'controller']) {
  test(`a runtime that fails to create the ${failure}: exit 101, logged, told on standard error`, () => withPrefix(async (prefix) => {
    const setup = prefix.setup([], { env: { GLOAMRIFT_WV2_STANDIN_FAIL: failure } });
    assert.equal((await setup.ended()).code, 101);
    const lines = prefix.logLines();
    assert.deepEqual(lines.slice(0, -1), [firstLine(), logLine('opening UI'), logLine('building window')]);
    const [, error] = logPattern('window failed', { message: '(.+)' }).exec(lines.at(-1)) ?? [];
    assert.ok(error, lines.at(-1));
    assert.ok(setup.stderr.startsWith('Gloamrift Setup failed to start: '), setup.stderr);
    assert.ok(setup.stderr.includes(error), setup.stderr);
    assert.equal(prefix.standinLog('create_environment')[0].forced_failure, failure);
  }));
}
