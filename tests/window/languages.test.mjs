// The language of the shipped installer under Wine, which takes the Windows display language
// from the environment's locale: German, Japanese and Arabic users get their pages (the document's
// language, its texts, the window's title and the web view's own language), --lang= overrides
// the display language, and the notice for a missing runtime and the folder picker's title
// speak the same language.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { chmodSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import {
  REPO, RUNTIME_KEY, SetupPages, pressKeys, waitFor, waitForWindow, windowInfo, withPrefix,
} from './harness.mjs';

const catalogue = (tag) => JSON.parse(readFileSync(join(REPO, 'setup-ui/lang', `${tag}.json`), 'utf8')).texts;

// The system has no German or Japanese locale generated: the test compiles them into a folder
// of its own, which glibc (and so Wine) reads through LOCPATH.
const locales = mkdtempSync(join(tmpdir(), 'gloamrift-locales-'));
process.on('exit', () => rmSync(locales, { recursive: true, force: true }));
for (const [source, name] of [['de_DE', 'de_DE.UTF-8'], ['ja_JP', 'ja_JP.UTF-8'], ['ar_EG', 'ar_EG.UTF-8']]) {
  execFileSync('localedef', ['-i', source, '-f', 'UTF-8', join(locales, name)]);
}
const displayLanguage = (locale) => ({ LOCPATH: locales, LANG: locale, LC_ALL: locale });

const WS_EX_RTLREADING = 0x2000;
const WS_EX_LAYOUTRTL = 0x400000;

const CASES = [
  { locale: 'de_DE.UTF-8', args: [], lang: 'de' },
  { locale: 'ja_JP.UTF-8', args: [], lang: 'ja' },
  { locale: 'ar_EG.UTF-8', args: [], lang: 'ar' },
  { locale: 'ja_JP.UTF-8', args: ['--lang=de'], lang: 'de' },
  { locale: 'de_DE.UTF-8', args: ['--lang=zh-TW'], lang: 'zh-TW' },
];

for (const { locale, args, lang } of CASES) {
  test(`display language ${locale} ${args.join(' ')}: the pages, the title and the web view in ${lang}`, () => withPrefix(async (prefix) => {
    const texts = catalogue(lang);
    prefix.setup(args, { env: displayLanguage(locale) });
    await waitForWindow(texts.setup_title);
    const pages = await SetupPages.connect(prefix);
    await pages.onPage('welcome');
    const shown = await pages.page.evaluate(() => ({
      lang: document.documentElement.lang,
      heading: document.querySelector('#w-h').textContent,
      close: document.querySelector('#wclose').getAttribute('aria-label'),
      steps: Array.from(document.querySelectorAll('#steps li span:not(.unseen)'), (s) => s.textContent),
    }));
    assert.deepEqual(shown, {
      lang,
      heading: texts.welcome_heading,
      close: texts.window_close,
      steps: [texts.step_welcome, texts.step_license, texts.step_dest, texts.step_progress, texts.step_done],
    });
    assert.equal(prefix.standinLog('create_environment')[0].language, lang);
    const info = await windowInfo(prefix, texts.setup_title);
    assert.equal(info.exstyle & WS_EX_RTLREADING, lang === 'ar' ? WS_EX_RTLREADING : 0, `exstyle ${info.exstyle.toString(16)}`);
  }));
}

test('a failure in German: the pages say it in German with the folder, the counts and the system\'s text exact, the log in English', () => withPrefix(async (prefix) => {
  const { messages } = JSON.parse(readFileSync(join(REPO, 'setup-ui/lang/de.json'), 'utf8'));
  const fill = (text, details) => text.replace(/\{(\w+)\}/g, (whole, name) => details[name]);
  prefix.setup([], { env: displayLanguage('de_DE.UTF-8') });
  const pages = await SetupPages.connect(prefix);
  await pages.click('#w-next');
  await pages.click('label:has(#lic-ok)');
  await pages.click('#l-next');

  // Refused on the destination page, before anything is made.
  const deep = `C:\\Deep\\${'d'.repeat(100)}\\${'e'.repeat(100)}\\${'f'.repeat(22)}`;
  await pages.page.fill('#dir', deep);
  await pages.click('#d-next');
  await pages.page.waitForSelector('#d-msg', { state: 'visible' });
  assert.equal(await pages.text('#d-msg'), fill(messages.path_too_long,
    { folder: deep, file: `${deep}\\Uninstall Gloamrift.exe.new`, length: '260', limit: '259' }));

  // The install fails: the page speaks German around the system's own text; the log keeps the
  // English message, as a silent run writes it.
  const folder = 'Q:\\nowhere\\Gloamrift';
  await pages.page.fill('#dir', folder);
  await pages.click('#d-next');
  await pages.onPage('error');
  const logged = prefix.logLines().at(-1).match(/^Couldn't create Q:\\nowhere\\Gloamrift: (.+ \(os error \d+\))$/s);
  assert.ok(logged, prefix.logLines().at(-1));
  assert.equal(await pages.text('#e-msg'), fill(messages.couldnt_create, { folder, error: logged[1] }));
}));

test('without the runtime, the notice speaks the display language', () => withPrefix(async (prefix) => {
  await prefix.reg('delete', RUNTIME_KEY, '/v', 'EBWebView', '/f', '/reg:32');
  const texts = catalogue('ja');
  // The download page is not what this test is about: the browser that would open it does nothing.
  const bin = join(prefix.root, '..', 'bin');
  mkdirSync(bin);
  writeFileSync(join(bin, 'xdg-open'), '#!/bin/sh\n');
  chmodSync(join(bin, 'xdg-open'), 0o755);
  const setup = prefix.setup([], { env: { ...displayLanguage('ja_JP.UTF-8'), PATH: `${bin}:${process.env.PATH}` } });
  const notice = await waitForWindow(texts.setup_title);
  const info = await windowInfo(prefix, texts.setup_title);
  assert.ok(info.texts.includes(texts.runtime_missing), JSON.stringify(info.texts));
  await pressKeys(notice, 'Return');
  assert.equal((await setup.ended()).code, 0);
}));

// Arabic, by the switch: the page mirrored, the title right to left. The window itself is not
// mirrored (WS_EX_LAYOUTRTL): the page mirrors itself, and a mirrored parent would turn the
// web view's picture over.
test('--lang=ar: the pages right to left, the title read right to left, the window not mirrored', () => withPrefix(async (prefix) => {
  const texts = catalogue('ar');
  prefix.setup(['--lang=ar'], { env: displayLanguage('de_DE.UTF-8') });
  await waitForWindow(texts.setup_title);
  const pages = await SetupPages.connect(prefix);
  await pages.onPage('welcome');
  const shown = await pages.page.evaluate(() => ({
    lang: document.documentElement.lang,
    dir: document.documentElement.dir,
    title: document.title,
    heading: document.querySelector('#w-h').textContent,
  }));
  assert.deepEqual(shown, { lang: 'ar', dir: 'rtl', title: texts.setup_title, heading: texts.welcome_heading });
  const info = await windowInfo(prefix, texts.setup_title);
  assert.equal(info.exstyle & WS_EX_RTLREADING, WS_EX_RTLREADING, `exstyle ${info.exstyle.toString(16)}`);
  assert.equal(info.exstyle & WS_EX_LAYOUTRTL, 0, `exstyle ${info.exstyle.toString(16)}`);
  assert.equal(prefix.standinLog('create_environment')[0].language, 'ar');
}));

// The notice asks for right-to-left reading (MB_RTLREADING, MB_RIGHT); Wine's message box
// ignores both, so only its Arabic text shows here.
test('--lang=ar without the runtime: the notice in Arabic', () => withPrefix(async (prefix) => {
  await prefix.reg('delete', RUNTIME_KEY, '/v', 'EBWebView', '/f', '/reg:32');
  const texts = catalogue('ar');
  const bin = join(prefix.root, '..', 'bin');
  mkdirSync(bin);
  writeFileSync(join(bin, 'xdg-open'), '#!/bin/sh\n');
  chmodSync(join(bin, 'xdg-open'), 0o755);
  const setup = prefix.setup(['--lang=ar'], { env: { PATH: `${bin}:${process.env.PATH}` } });
  const notice = await waitForWindow(texts.setup_title);
  const info = await windowInfo(prefix, texts.setup_title);
  assert.ok(info.texts.includes(texts.runtime_missing), JSON.stringify(info.texts));
  await pressKeys(notice, 'Return');
  assert.equal((await setup.ended()).code, 0);
}));

test('the folder picker is titled in the chosen language', () => withPrefix(async (prefix) => {
  const texts = catalogue('ja');
  const setup = prefix.setup(['--lang=ja']);
  const pages = await SetupPages.connect(prefix);
  await pages.page.click('#w-next');
  await pages.page.click('label:has(#lic-ok)');
  await pages.page.click('#l-next');
  await pages.onPage('dest');
  await pages.page.click('#browse');

  await waitForWindow(texts.folder_picker_title);
  await windowInfo(prefix, texts.folder_picker_title, { close: true });
  await waitFor(async () => (await windowInfo(prefix, texts.folder_picker_title).catch(() => null)) === null,
    { what: 'the picker to close' });
  await windowInfo(prefix, texts.setup_title, { close: true });
  assert.equal((await setup.ended()).code, 0);
}));
