// The page controller against a scripted bridge: what each flow sends to the installer, what
// it shows, and how it answers progress, success and failure.
import { describe } from 'node:test';
import { assert, FRESH_STATE, uiTest, useBrowser } from './harness.mjs';

const env = useBrowser();

const UPDATE_STATE = { ...FRESH_STATE, mode: 'update', existing_dir: FRESH_STATE.default_dir, existing_version: '2.3.9.1' };
const UNINSTALL_STATE = { ...UPDATE_STATE, mode: 'uninstall' };

async function acceptLicence(ui) {
  await ui.click('#w-next');
  await ui.onPage('license');
  await ui.click('label:has(#lic-ok)');
}

async function walkToDest(ui) {
  await acceptLicence(ui);
  await ui.click('#l-next');
  await ui.onPage('dest');
}

describe('start-up', () => {
  uiTest(env, 'publishes window.__setup only once the state is in and the first page shows', { bridge: null }, async (ui) => {
    const { page } = ui;
    assert.deepEqual(await ui.waitForCall('get_state'), {});
    assert.equal(await page.evaluate(() => typeof window.__setup), 'undefined');
    assert.deepEqual(await ui.shown(), [], 'no page before the state arrives');

    await ui.answer('get_state', FRESH_STATE);
    await page.waitForFunction(() => window.__setup);

    const handle = await page.evaluate(() => ({
      show: typeof window.__setup.show,
      setPct: typeof window.__setup.setPct,
      pg: window.__setup.S.pg,
      mode: window.__setup.S.mode,
      st: window.__setup.S.st,
      hist: window.__setup.S.hist,
      burst: typeof window.__setup.S.burst,
    }));
    assert.deepEqual(handle, {
      show: 'function', setPct: 'function', pg: 'welcome', mode: 'install', st: FRESH_STATE, hist: [], burst: 'function',
    });
    assert.deepEqual(await ui.shown(), ['welcome']);
    const order = (await ui.calls()).map((c) => c.command);
    assert.deepEqual(order, ['get_state', 'listen:progress'], 'listening starts before the handle is published');
  });

  uiTest(env, 'fills the common texts from the state', { bridge: FRESH_STATE }, async (ui) => {
    assert.equal(await ui.text('#foot-ver'), 'Gloamrift v2.4.0.7');
    assert.equal(await ui.text('#w-ver'), 'v2.4.0.7');
    assert.equal(await ui.text('#w-size'), '124.2 MB');
    assert.equal(await ui.text('#d-size'), '126 MB');
    assert.equal(await ui.page.inputValue('#dir'), FRESH_STATE.default_dir);
    assert.equal(await ui.text('#bartitle'), 'Gloamrift Setup');
    assert.equal(await ui.page.title(), 'Gloamrift Setup');
  });

  uiTest(env, 'leaves mock.js out of the way when the host bridge is present', { bridge: FRESH_STATE }, async (ui) => {
    assert.equal(await ui.page.evaluate(() => typeof window.__bridge.emit), 'function');
    assert.equal((await ui.calls('get_state')).length, 1, 'get_state reached the host bridge');
  });
});

describe('install flow', () => {
  uiTest(env, 'walks welcome, licence and destination and sends the chosen folder and shortcuts', { bridge: FRESH_STATE }, async (ui) => {
    const steps = async () => (await ui.steps()).map((s) => `${s.cls || '-'} ${s.badge} ${s.label}`);
    assert.deepEqual(await steps(), ['on 1 Welcome', '- 2 License', '- 3 Destination', '- 4 Install', '- 5 Play']);

    await walkToDest(ui);
    assert.deepEqual(await steps(), ['did ✓ Welcome', 'did ✓ License', 'on 3 Destination', '- 4 Install', '- 5 Play']);

    await ui.page.fill('#dir', '   D:\\Games\\Gloamrift  ');
    await ui.click('label:has(#o-desk)');
    await ui.click('#d-next');
    assert.deepEqual(await ui.waitForCall('install'), { dir: 'D:\\Games\\Gloamrift', desktop: false, startmenu: true });
    await ui.onPage('progress');
    assert.equal(await ui.text('#p-label'), 'Preparing');
    assert.equal(await ui.text('#p-pct'), '0%');
    assert.deepEqual(await steps(), ['did ✓ Welcome', 'did ✓ License', 'did ✓ Destination', 'on 4 Install', '- 5 Play']);

    await ui.answer('install', null);
    await ui.onPage('done');
    assert.equal(await ui.text('#p-pct'), '100%');
    assert.deepEqual(await steps(), ['did ✓ Welcome', 'did ✓ License', 'did ✓ Destination', 'did ✓ Install', 'on 5 Play']);
    assert.equal(await ui.text('#z-h'), 'Gloamrift is ready');
    assert.equal(await ui.page.isVisible('#z-launch'), true);

    await ui.page.dblclick('#z-launch');
    await ui.waitForCall('launch');
    assert.deepEqual(await ui.calls('launch'), [{ command: 'launch', args: { dir: 'D:\\Games\\Gloamrift' } }],
      'launch is sent once, with the trimmed folder');
  });

  uiTest(env, 'keeps Next on the licence page disabled until the licence is accepted', { bridge: FRESH_STATE }, async (ui) => {
    await ui.click('#w-next');
    await ui.onPage('license');
    const next = () => ui.page.isDisabled('#l-next');
    assert.equal(await next(), true);
    await ui.click('#l-next', { force: true });
    assert.deepEqual(await ui.shown(), ['license'], 'a disabled Next does not move on');
    await ui.click('label:has(#lic-ok)');
    assert.equal(await next(), false);
    await ui.click('label:has(#lic-ok)');
    assert.equal(await next(), true, 'unticking disables Next again');
  });

  uiTest(env, 'accepts the licence through the change handler the preview hook calls', { bridge: FRESH_STATE }, async (ui) => {
    // The hook ticks the box itself and calls onchange with nothing but { target }.
    await ui.page.evaluate(() => {
      const box = document.querySelector('#lic-ok');
      box.checked = true;
      box.onchange({ target: box });
      window.__setup.show('license');
    });
    await ui.onPage('license');
    assert.equal(await ui.page.isDisabled('#l-next'), false);
    assert.deepEqual(await ui.page.evaluate(() => window.__setup.S.hist), ['welcome']);
  });

  uiTest(env, 'Back returns along the history with the acceptance kept', { bridge: FRESH_STATE }, async (ui) => {
    await walkToDest(ui);
    await ui.click('.pg[data-pg="dest"] [data-back]');
    await ui.onPage('license');
    assert.equal(await ui.page.isChecked('#lic-ok'), true);
    assert.equal(await ui.page.isDisabled('#l-next'), false);
    await ui.click('.pg[data-pg="license"] [data-back]');
    await ui.onPage('welcome');
    assert.deepEqual(await ui.page.evaluate(() => window.__setup.S.hist), []);
  });

  uiTest(env, 'Back with an empty history goes to the welcome page', { bridge: FRESH_STATE }, async (ui) => {
    await ui.page.evaluate(() => {
      window.__setup.show('dest');
      window.__setup.S.hist.length = 0;
    });
    await ui.onPage('dest');
    await ui.click('.pg[data-pg="dest"] [data-back]');
    await ui.onPage('welcome');
  });

  uiTest(env, 'a folder of spaces only focuses the field and starts nothing', { bridge: FRESH_STATE }, async (ui) => {
    await walkToDest(ui);
    await ui.page.fill('#dir', '    ');
    await ui.click('#d-next');
    assert.equal(await ui.page.evaluate(() => document.activeElement.id), 'dir');
    assert.deepEqual(await ui.shown(), ['dest']);
    assert.deepEqual(await ui.calls('install'), []);
  });

  uiTest(env, 'a folder the installer refuses keeps the destination page with its message', { bridge: FRESH_STATE }, async (ui) => {
    await walkToDest(ui);
    await ui.page.evaluate(() => { window.__bridge.holdCheckDir = true; });
    const message = 'Couldn\'t install to D:\\Deep: the path is too long for Windows.';
    await ui.page.fill('#dir', '  D:\\Deep ');
    assert.equal(await ui.page.isVisible('#d-msg'), false);
    await ui.click('#d-next');
    assert.deepEqual(await ui.waitForCall('check_dir'), { dir: 'D:\\Deep' });
    await ui.answer('check_dir', message);
    await ui.page.waitForSelector('#d-msg', { state: 'visible' });
    assert.equal(await ui.text('#d-msg'), message);
    assert.equal(await ui.page.getAttribute('#dir', 'aria-invalid'), 'true');
    assert.equal(await ui.page.evaluate(() => document.activeElement.id), 'dir');
    assert.deepEqual(await ui.shown(), ['dest']);
    assert.deepEqual(await ui.calls('install'), []);

    // A new folder takes the message away, and a folder the installer accepts is installed.
    await ui.page.fill('#dir', 'D:\\Games\\Gloamrift');
    assert.equal(await ui.page.isVisible('#d-msg'), false);
    assert.equal(await ui.page.getAttribute('#dir', 'aria-invalid'), null);
    await ui.click('#d-next');
    assert.deepEqual(await ui.waitForCall('check_dir', 2), { dir: 'D:\\Games\\Gloamrift' });
    await ui.answer('check_dir', null);
    assert.deepEqual(await ui.waitForCall('install'), { dir: 'D:\\Games\\Gloamrift', desktop: true, startmenu: true });
    await ui.onPage('progress');
  });

  // (language, the text shown for a drive that lacks room)
  const noRoom = [
    ['en', 'Couldn\'t install to X:\\Games\\Gloamrift: there isn\'t enough space on X:. Gloamrift needs 249.8 MB '
      + 'there and 60 MB is free. Free some space or choose another folder.'],
    ['de', 'Gloamrift konnte nicht in X:\\Games\\Gloamrift installiert werden: Auf X: ist nicht genug Speicherplatz '
      + 'frei. Gloamrift benötigt dort 249,8\u00a0MB, frei sind 60\u00a0MB. Schaffe Platz oder wähle einen anderen Ordner.'],
  ];
  for (const [lang, expected] of noRoom) {
    uiTest(env, `a drive without room for the install is named under the folder field (${lang})`, { bridge: { ...FRESH_STATE, lang } }, async (ui) => {
      await walkToDest(ui);
      await ui.page.evaluate(() => { window.__bridge.holdCheckDir = true; });
      await ui.page.fill('#dir', 'X:\\Games\\Gloamrift');
      await ui.click('#d-next');
      assert.deepEqual(await ui.waitForCall('check_dir'), { dir: 'X:\\Games\\Gloamrift' });
      await ui.answer('check_dir', {
        message: noRoom[0][1],
        id: 'not_enough_space',
        details: { folder: 'X:\\Games\\Gloamrift', drive: 'X:', needed: 249.8, free: 60.0 },
      });
      await ui.page.waitForSelector('#d-msg', { state: 'visible' });
      assert.equal(await ui.text('#d-msg'), expected);
      assert.equal(await ui.page.getAttribute('#dir', 'aria-invalid'), 'true');
      assert.equal(await ui.page.evaluate(() => document.activeElement.id), 'dir');
      assert.deepEqual(await ui.shown(), ['dest']);
      assert.deepEqual(await ui.calls('install'), []);
    });
  }

  uiTest(env, 'Browse sends the raw field and takes only a non-empty answer', { bridge: FRESH_STATE }, async (ui) => {
    await walkToDest(ui);
    const raw = '  C:\\Games\\Gloamrift ';
    await ui.page.fill('#dir', raw);
    for (const [n, answer, expected] of [[1, null, raw], [2, '', raw], [3, 'E:\\Gloamrift', 'E:\\Gloamrift']]) {
      await ui.click('#browse');
      assert.deepEqual(await ui.waitForCall('pick_dir', n), { current: raw });
      await ui.answer('pick_dir', answer);
      await ui.idle();
      assert.equal(await ui.page.inputValue('#dir'), expected, `answer ${JSON.stringify(answer)}`);
    }
  });
});

describe('long folder paths', () => {
  const longDir = 'C:\\Users\\Maximilian-Alexander\\AppData\\Local\\Programs\\Very Long Studio Folder\\Games\\Gloamrift';

  // The field shows the end of the path (the product folder) and carries it whole as tooltip.
  async function assertEndShown(ui, value) {
    await ui.page.waitForFunction(() => {
      const f = document.querySelector('#dir');
      return f.scrollLeft > 0 && f.scrollLeft >= f.scrollWidth - f.clientWidth - 1;
    });
    assert.equal(await ui.page.getAttribute('#dir', 'title'), value);
  }

  uiTest(env, 'reveals the end of the proposed folder', { bridge: { ...FRESH_STATE, default_dir: longDir } }, async (ui) => {
    await walkToDest(ui);
    await assertEndShown(ui, longDir);
  });

  uiTest(env, 'reveals the end of a picked folder', { bridge: FRESH_STATE }, async (ui) => {
    await walkToDest(ui);
    await ui.click('#browse');
    await ui.waitForCall('pick_dir');
    await ui.answer('pick_dir', `${longDir}2`);
    await assertEndShown(ui, `${longDir}2`);
  });
});

describe('update and reinstall', () => {
  const stay = 'Your collection, decks, and progress stay right where they are.';
  const cases = [
    {
      name: 'an older version', existing: '2.3.9.1', h: 'A new spell awaits', button: 'Update',
      p: `Update Gloamrift from v2.3.9.1 to v2.4.0.7. ${stay}`,
    },
    {
      name: 'a version of unknown number', existing: '', h: 'A new spell awaits', button: 'Update',
      p: `Update Gloamrift from v? to v2.4.0.7. ${stay}`,
    },
    {
      name: 'a newer version', existing: '3.0.0.0', h: 'A new spell awaits', button: 'Update',
      p: `Update Gloamrift from v3.0.0.0 to v2.4.0.7. ${stay}`,
    },
    {
      name: 'the same version', existing: '2.4.0.7', h: 'Already in your spellbook', button: 'Reinstall',
      p: `Gloamrift v2.4.0.7 is already installed. Reinstall it to repair the game files. ${stay}`,
    },
  ];
  for (const c of cases) {
    uiTest(env, `over ${c.name}: texts, then the existing folder with both shortcuts`,
      { bridge: { ...UPDATE_STATE, existing_version: c.existing } }, async (ui) => {
        assert.equal(await ui.text('#w-h'), c.h);
        assert.equal(await ui.text('#w-p'), c.p);
        assert.equal(await ui.text('#w-next'), c.button);
        assert.equal(await ui.text('#p-h'), 'Updating Gloamrift');
        assert.equal(await ui.text('#z-h'), 'Gloamrift is updated');
        assert.deepEqual((await ui.steps()).map((s) => s.label), ['Welcome', 'Install', 'Play']);

        await ui.click('#w-next');
        assert.deepEqual(await ui.waitForCall('install'), { dir: FRESH_STATE.default_dir, desktop: true, startmenu: true });
        await ui.onPage('progress');
        await ui.answer('install', null);
        await ui.onPage('done');
        assert.deepEqual((await ui.steps()).map((s) => `${s.cls} ${s.badge}`), ['did ✓', 'did ✓', 'on 3']);
      });
  }
});

describe('uninstall', () => {
  for (const erase of [false, true]) {
    uiTest(env, `confirms, sends removeData ${erase} and says farewell`, { bridge: UNINSTALL_STATE }, async (ui) => {
      assert.deepEqual(await ui.shown(), ['unconfirm']);
      assert.equal(await ui.text('#bartitle'), 'Uninstall Gloamrift');
      assert.deepEqual((await ui.steps()).map((s) => `${s.cls || '-'} ${s.badge} ${s.label}`),
        ['on 1 Confirm', '- 2 Remove', '- 3 Farewell']);
      assert.equal(await ui.page.isChecked('#u-data'), false);
      if (erase) await ui.click('label:has(#u-data)');

      await ui.click('#u-go');
      assert.deepEqual(await ui.waitForCall('uninstall'), { removeData: erase });
      await ui.onPage('progress');
      assert.equal(await ui.text('#p-h'), 'Removing Gloamrift');
      await ui.answer('uninstall', null);
      await ui.onPage('done');
      assert.equal(await ui.text('#z-h'), 'Farewell, for now');
      assert.equal(await ui.text('#z-p'), 'Gloamrift has been removed from this PC.');
      assert.equal(await ui.page.isVisible('#z-launch'), false, 'nothing to launch after an uninstall');
      assert.deepEqual(await ui.page.getAttribute('#z-close', 'class'), 'btn arc');
      await ui.click('#z-close');
      assert.deepEqual(await ui.waitForCall('quit'), {});
    });
  }
});

describe('progress', () => {
  uiTest(env, 'moves the bar and keeps the label when a report has none', { bridge: FRESH_STATE }, async (ui) => {
    await walkToDest(ui);
    await ui.click('#d-next');
    await ui.onPage('progress');

    const reports = [
      [{ pct: 37.6, label: 'Binding the cards' }, 'Binding the cards', '38%', '37.6%'],
      [{ pct: 50, label: '' }, 'Binding the cards', '50%', '50%'],
      [{ pct: 82.4 }, 'Binding the cards', '82%', '82.4%'],
      [{ pct: 94, label: 'Awakening the Starborn' }, 'Awakening the Starborn', '94%', '94%'],
    ];
    for (const [payload, label, pct, width] of reports) {
      await ui.emit('progress', payload);
      assert.deepEqual(await ui.page.evaluate(() => ({
        label: document.querySelector('#p-label').textContent,
        pct: document.querySelector('#p-pct').textContent,
        width: document.querySelector('#fill').style.width,
      })), { label, pct, width });
      // The fill eases to its new width; it must come to rest at the reported share.
      await ui.page.waitForFunction((share) => {
        const fill = document.querySelector('#fill').getBoundingClientRect().width;
        return Math.abs(fill / document.querySelector('.bar').clientWidth - share) < 0.003;
      }, payload.pct / 100);
    }
  });

  uiTest(env, 'shows the done page 650 ms after success', { bridge: FRESH_STATE, clock: true }, async (ui) => {
    const { page } = ui;
    await page.waitForFunction(() => window.__setup);
    await page.evaluate(() => document.querySelector('#w-next').click());
    await page.evaluate(() => {
      const box = document.querySelector('#lic-ok');
      box.checked = true;
      box.onchange({ target: box });
      document.querySelector('#l-next').click();
      document.querySelector('#d-next').click();
    });
    await ui.waitForCall('install');
    // From here on the page's time moves only when the test moves it.
    await page.clock.pauseAt(await page.evaluate(() => Date.now() + 1000));
    await ui.answer('install', null);
    await page.clock.runFor(649);
    assert.deepEqual(await ui.shown(), ['progress']);
    assert.equal(await ui.text('#p-pct'), '100%');
    await page.clock.runFor(1);
    assert.deepEqual(await ui.shown(), ['done']);
  });
});

describe('errors', () => {
  const message = 'Couldn\'t create D:\\<b>Games</b>: Access is denied. (os error 5)\nsecond line';
  const rejections = [
    ['the host\'s plain string', (ui) => ui.fail('install', message)],
    ['an Error object', (ui) => ui.failWithError('install', message)],
  ];
  for (const [name, reject] of rejections) {
    uiTest(env, `shows ${name} as text and Try again keeps every field`, { bridge: FRESH_STATE }, async (ui) => {
      await walkToDest(ui);
      await ui.page.fill('#dir', 'D:\\Games\\Gloamrift');
      await ui.click('label:has(#o-start)');
      await ui.click('#d-next');
      await ui.waitForCall('install');
      await reject(ui);
      await ui.onPage('error');

      assert.equal(await ui.text('#e-msg'), message);
      assert.equal(await ui.page.$$eval('#e-msg *', (els) => els.length), 0, 'no markup from the message');
      assert.deepEqual((await ui.steps()).map((s) => `${s.cls || '-'} ${s.badge}`), ['did ✓', 'did ✓', 'did ✓', 'on 4', '- 5'],
        'the error page keeps the step where the install failed');

      await ui.click('#e-retry');
      await ui.onPage('welcome');
      assert.equal((await ui.calls('install')).length, 1, 'Try again starts nothing by itself');
      await ui.click('#w-next');
      await ui.onPage('license');
      assert.equal(await ui.page.isChecked('#lic-ok'), true);
      await ui.click('#l-next');
      await ui.onPage('dest');
      assert.equal(await ui.page.inputValue('#dir'), 'D:\\Games\\Gloamrift');
      assert.deepEqual([await ui.page.isChecked('#o-desk'), await ui.page.isChecked('#o-start')], [true, false]);
      await ui.click('#d-next');
      assert.deepEqual(await ui.waitForCall('install', 2), { dir: 'D:\\Games\\Gloamrift', desktop: true, startmenu: false });
    });
  }

  uiTest(env, 'Try again in an uninstall returns to the confirmation with the choice kept', { bridge: UNINSTALL_STATE }, async (ui) => {
    await ui.click('label:has(#u-data)');
    await ui.click('#u-go');
    await ui.waitForCall('uninstall');
    await ui.fail('uninstall', 'Couldn\'t remove the game');
    await ui.onPage('error');
    await ui.click('#e-retry');
    await ui.onPage('unconfirm');
    assert.equal(await ui.page.isChecked('#u-data'), true);
  });
});

describe('window controls', () => {
  async function toProgress(ui) {
    await ui.click('#w-next');
    await ui.onPage('progress');
  }
  async function toError(ui) {
    await toProgress(ui);
    await ui.fail('install', 'no');
    await ui.onPage('error');
  }
  const cases = [
    ['welcome', async () => {}, 1],
    ['progress', toProgress, 0],
    ['error', toError, 1],
  ];
  for (const [where, reach, quits] of cases) {
    uiTest(env, `the X ${quits ? 'quits' : 'does nothing'} on the ${where} page`, { bridge: UPDATE_STATE }, async (ui) => {
      await reach(ui);
      await ui.click('#wclose');
      assert.deepEqual(await ui.calls('quit'), Array(quits).fill({ command: 'quit', args: {} }));
    });
  }

  uiTest(env, 'Cancel quits and the minimise button minimises', { bridge: FRESH_STATE }, async (ui) => {
    await ui.click('#wmin');
    await ui.waitForCall('minimize');
    await ui.click('.pg[data-pg="welcome"] [data-act="quit"]');
    assert.deepEqual(await ui.waitForCall('quit'), {});
  });

  uiTest(env, 'marks the title bar, brand, title and hero as drag regions and nothing else', { bridge: FRESH_STATE }, async (ui) => {
    const marked = await ui.page.$$eval('[data-drag-region]', (els) => els.map((el) => el.id || el.className));
    assert.deepEqual(marked, ['bar', 'brand', 'bartitle', 'hero']);
  });
});

describe('context menu', () => {
  const targets = [
    ['#lic', true, 'license'],
    ['#dir', true, 'dest'],
    ['.pg.on h2', false, 'license'],
    ['.wordmark', false, 'welcome'],
    ['footer', false, 'welcome'],
    ['#bar', false, 'welcome'],
  ];
  uiTest(env, 'opens only in the licence text and the folder field', { bridge: FRESH_STATE }, async (ui) => {
    await ui.page.evaluate(() => {
      window.__menus = [];
      // Listening on window sees the event after the page's own handler on document.
      window.addEventListener('contextmenu', (e) => window.__menus.push(e.defaultPrevented ? 'blocked' : 'open'));
    });
    for (const [selector, opens, pg] of targets) {
      await ui.page.evaluate((p) => window.__setup.show(p), pg);
      await ui.onPage(pg);
      await ui.page.click(selector, { button: 'right' });
      const last = await ui.page.evaluate(() => window.__menus.at(-1));
      assert.equal(last, opens ? 'open' : 'blocked', selector);
    }
  });
});

describe('licence text', () => {
  const hostile = 'Terms\n\n<img src=x onerror="window.__pwned = 1"><b>bold</b> & <script>window.__pwned = 2</script>';
  uiTest(env, 'is shown as text, never as markup', { bridge: { ...FRESH_STATE, license: hostile } }, async (ui) => {
    await ui.click('#w-next');
    await ui.onPage('license');
    assert.equal(await ui.text('#lic'), hostile);
    assert.equal(await ui.page.$$eval('#lic *', (els) => els.length), 0);
    assert.equal(await ui.page.evaluate(() => window.__pwned), undefined);
  });
});
