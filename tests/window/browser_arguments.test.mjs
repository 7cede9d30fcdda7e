// The web view's browser arguments and data folder for each environment the installer may be
// started in, as the stand-in runtime was handed them, and the setup log's window lines.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, realpathSync } from 'node:fs';
import { TEMP, firstLine, logLine, waitFor, windowInfo, withPrefix } from './harness.mjs';

const DEFAULT_ARGUMENTS = '--disable-features=msWebOOUI,msPdfOOUI,msSmartScreenProtection';
const DEBUG_ARGUMENTS = `${DEFAULT_ARGUMENTS} --remote-debugging-port=9222 --remote-allow-origins=*`;
const DATA_FOLDER = `${TEMP}\\GloamriftSetup-webview`;
const DEBUG_DATA_FOLDER = `${TEMP}\\GloamriftSetup-webview-debug`;
// The command of the stand-in's Chromium: its own 11 arguments, then the web view's, then the page.
const OWN_ARGUMENTS = 11;

// With a debug port the stand-in cannot finish: Chromium writes no DevToolsActivePort file for
// a port of its own choosing (and opens none for an empty one), and the stand-in waits for that
// file. Those cases are checked up to "building window", with Chromium checked directly.
const cases = [
  { name: 'neither variable', env: {}, extra: null },
  { name: 'GLOAMRIFT_DEBUG_PORT=9222', env: { GLOAMRIFT_DEBUG_PORT: '9222' }, extra: DEBUG_ARGUMENTS },
  { name: 'an empty GLOAMRIFT_DEBUG_PORT', env: { GLOAMRIFT_DEBUG_PORT: '' },
    extra: `${DEFAULT_ARGUMENTS} --remote-debugging-port= --remote-allow-origins=*` },
  { name: 'WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS=--lang=de', env: { WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS: '--lang=de' },
    extra: `${DEFAULT_ARGUMENTS} --lang=de` },
  { name: 'both variables, where the debug port wins',
    env: { GLOAMRIFT_DEBUG_PORT: '9222', WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS: '--lang=de' }, extra: DEBUG_ARGUMENTS },
];

for (const c of cases) {
  test(`browser arguments and data folder with ${c.name}`, () => withPrefix(async (prefix) => {
    const setup = prefix.setup([], { env: c.env });
    const argumentText = c.extra ?? DEFAULT_ARGUMENTS;
    const folder = c.extra ? DEBUG_DATA_FOLDER : DATA_FOLDER;
    const environment = await waitFor(() => prefix.standinLog('create_environment')[0], { what: 'the web view' });
    assert.deepEqual([environment.browser_arguments, environment.user_data_folder], [argumentText, folder]);
    // The runtime makes the folder after it has taken the call, as the real one does.
    await waitFor(() => existsSync(prefix.unix(folder)), { what: 'the data folder' });
    const windowLines = [...(c.extra ? [logLine('debug args', { arguments: c.extra })] : []), logLine('building window')];
    // The window may already be up by now ("window ok"); nothing else may follow.
    const lines = prefix.logLines();
    assert.deepEqual(lines.slice(0, windowLines.length + 2), [firstLine(), logLine('opening UI'), ...windowLines]);
    assert.deepEqual(lines.slice(windowLines.length + 2).filter((line) => line !== logLine('window ok')), []);

    if ('GLOAMRIFT_DEBUG_PORT' in c.env) {
      // The program's arguments come after the stand-in's own, so its port wins over port 0.
      const supervisor = await waitFor(() => prefix.processes(/standin-supervisor\.py/)[0], { what: 'Chromium' });
      // The stand-in leaves an empty port out of Chromium's line: Chromium would open no DevTools.
      const passed = argumentText.split(' ').filter((a) => a !== '--remote-debugging-port=').join(' ');
      assert.ok(supervisor.command.endsWith(` ${passed} about:blank`), supervisor.command);
      if (c.env.GLOAMRIFT_DEBUG_PORT === '') return;
      const version = await waitFor(() => fetch('http://127.0.0.1:9222/json/version').then((r) => r.json(), () => null),
        { what: 'remote debugging on port 9222' });
      assert.match(version.Browser, /Chrome/);
      return;
    }
    const chromium = await waitFor(() => prefix.standinLog('chromium')[0], { what: 'Chromium' });
    // The runtime speaks the language the installer chose for it, ahead of the program's own arguments.
    assert.deepEqual(chromium.command.slice(OWN_ARGUMENTS, -1), ['--lang=en', ...argumentText.split(' ')]);
    const dataDir = chromium.command.find((a) => a.startsWith('--user-data-dir=')).slice('--user-data-dir='.length);
    assert.equal(realpathSync(dataDir), prefix.unix(`${folder}\\EBWebView`));
    await waitFor(() => prefix.logLines().length === windowLines.length + 3, { what: '"window ok"' });
    assert.deepEqual(prefix.logLines(), [firstLine(), logLine('opening UI'), ...windowLines, logLine('window ok')]);
    await windowInfo(prefix, 'Gloamrift Setup', { close: true });
    assert.equal((await setup.ended()).code, 0);
  }));
}
