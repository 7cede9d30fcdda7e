// The setup window of the shipped .exe under Wine on the virtual X display: its title by run
// mode, its size at 100 % and 150 %, its place in the work area, its size on a screen too
// small for it, and a frame that has no title bar and cannot be resized.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  SetupPages, displaySize, findWindows, waitFor, waitForWindow, windowGeometry, windowInfo, withPrefix,
} from './harness.mjs';

const WS_VISIBLE = 0x10000000;
const WS_THICKFRAME = 0x00040000;
const WS_MAXIMIZEBOX = 0x00010000;
const WS_MINIMIZEBOX = 0x00020000;
const WS_EX_TOPMOST = 0x00000008;
const WS_EX_TOOLWINDOW = 0x00000080;
const HTCLIENT = 1;

const cases = [
  { name: 'install mode at 100 %', args: [], title: 'Gloamrift Setup', other: 'Uninstall Gloamrift', dpi: 96,
    width: 960, height: 600 },
  { name: 'uninstall mode at 150 %', args: ['--uninstall'], title: 'Uninstall Gloamrift', other: 'Gloamrift Setup',
    dpi: 144, width: 1440, height: 900 },
  // At 200 % the window would be 1920 x 1200 on the 1920 x 1080 screen: it takes the whole
  // work area instead, and the page gets the height that is left.
  { name: 'install mode at 200 %, on a screen too small for it', args: [], title: 'Gloamrift Setup',
    other: 'Uninstall Gloamrift', dpi: 192, width: 1920, height: 1080 },
];

for (const c of cases) {
  test(`the window in ${c.name}`, () => withPrefix(async (prefix) => {
    await prefix.reg('add', 'HKCU\\Control Panel\\Desktop', '/v', 'LogPixels', '/t', 'REG_DWORD', '/d', String(c.dpi), '/f');
    const setup = prefix.setup(c.args);
    const pages = await SetupPages.connect(prefix);
    const id = await waitForWindow(c.title);
    assert.deepEqual(await findWindows(c.other), []);

    const screen = await displaySize();
    const centred = { x: Math.trunc((screen.width - c.width) / 2), y: Math.trunc((screen.height - c.height) / 2) };
    assert.deepEqual(await windowGeometry(id), { ...centred, width: c.width, height: c.height });

    const info = await windowInfo(prefix, c.title);
    assert.equal(info.dpi, c.dpi, 'the prefix runs at the scale factor asked for');
    assert.deepEqual(info.work_area, [0, 0, screen.width, screen.height], 'no taskbar on the virtual display');
    assert.deepEqual(info.window, [centred.x, centred.y, centred.x + c.width, centred.y + c.height]);
    assert.deepEqual(info.client, [c.width, c.height], 'the page fills the window: no title bar, no border');
    assert.deepEqual({
      visible: Boolean(info.style & WS_VISIBLE),
      resizable: Boolean(info.style & WS_THICKFRAME),
      maximisable: Boolean(info.style & WS_MAXIMIZEBOX),
      minimisable: Boolean(info.style & WS_MINIMIZEBOX),
      topmost: Boolean(info.exstyle & WS_EX_TOPMOST),
      toolWindow: Boolean(info.exstyle & WS_EX_TOOLWINDOW),
      foreground: info.foreground,
      cornerHit: info.corner_hit,
    }, {
      visible: true, resizable: false, maximisable: false, minimisable: true, topmost: false, toolWindow: false,
      foreground: true, cornerHit: HTCLIENT,
    });

    // The page is laid out at the logical size, drawn at the display's scale.
    assert.deepEqual(await pages.page.evaluate(() => [innerWidth, innerHeight, devicePixelRatio]),
      [c.width * 96 / c.dpi, c.height * 96 / c.dpi, c.dpi / 96]);

    // The system's close command (Alt+F4, the taskbar's Close window) ends the installer.
    await windowInfo(prefix, c.title, { close: true });
    if (c.args.length === 0) {
      assert.equal((await setup.ended()).code, 0);
    } else {
      await waitFor(() => prefix.processes(/Gloamrift-Uninstall\.exe/).length === 0, { what: 'the uninstaller to end' });
    }
    assert.deepEqual(await findWindows(c.title), []);
  }));
}
