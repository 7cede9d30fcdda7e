// The text catalogues (setup-ui/lang/*.json) against English: every key in every language,
// each placeholder kept, no English left where a translation belongs, the language's own
// punctuation, and a text for every stage label the engine sends. One test, every language.
// (That every message of the installer is in every catalogue is checked against the installer's
// own table by its unit tests.)
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { pseudoCatalogue, REPO } from './chromium.mjs';

const LANG_DIR = join(REPO, 'setup-ui/lang');

// The languages the installer ships: a catalogue each, all of which the build embeds (it makes
// the pseudo-language from English besides). English is the source of every other.
const SHIPPED = readdirSync(LANG_DIR).filter((f) => f.endsWith('.json')).map((f) => f.slice(0, -5)).sort();

// The tags of the table of languages in setup-ui/README.md, which says what ships.
function documentedTags() {
  const readme = readFileSync(join(REPO, 'setup-ui/README.md'), 'utf8');
  const start = readme.indexOf('| Tag | Language |');
  assert.ok(start >= 0, 'setup-ui/README.md has its table of languages');
  const table = readme.slice(start).split('\n\n')[0];
  return Array.from(table.matchAll(/`([^`]+)`/g), (m) => m[1]).sort();
}

// Texts that are rightly the same as English: the section and key, and the languages where that holds.
const SAME_AS_ENGLISH = {
  'texts.version': 'all', // "v" and the version number
  'texts.footer_version': 'all', // the product name, "v" and the version number
  'texts.progress_value': ['de', 'fr', 'es-ES', 'it', 'pt-BR', 'pl', 'ru', 'tr', 'ko'], // "{pct}, {stage}"
  'texts.fact_version': ['de', 'fr'], // "Version" is the German and the French word
  'messages.system_error': 'all', // the system's own text, in Windows' language
};

// Punctuation that a language writes otherwise; each rule names what it catches.
const CJK = '[\\u3040-\\u30ff\\u3400-\\u9fff\\uac00-\\ud7af]';
const TYPOGRAPHY = {
  fr: [[/ [;:!?»]|« /, 'a plain space at a French punctuation mark (U+00A0 or U+202F instead)'],
    [/[^\u00a0\u202f][;:!?](\s|$)/, 'a French ; : ! ? without the no-break space before it'], [/["']/, 'straight quotes']],
  de: [[/["']|“[^“„]*“/, 'straight or English quotes (German „…“)']],
  pl: [[/["']|“/, 'straight or English quotes (Polish „…”)']],
  ru: [[/["'“”„]/, 'other quotes than «…»']],
  ja: [[new RegExp(`${CJK}[,.!?:;()]`), 'half-width punctuation after Japanese'], [/["“”'‘’]/, 'other quotes than 「…」'],
    [new RegExp(`${CJK} [A-Za-z]|[A-Za-z] ${CJK}`), 'a space between Japanese and Latin letters']],
  'zh-CN': [[new RegExp(`${CJK}[,.!?:;()]`), 'half-width punctuation after Chinese'], [/["「」']/, 'other quotes than “…”']],
  'zh-TW': [[new RegExp(`${CJK}[,.!?:;()]`), 'half-width punctuation after Chinese'], [/["“”']/, 'other quotes than 「…」']],
};
for (const tag of ['es-ES', 'it', 'pt-BR', 'tr', 'ko']) TYPOGRAPHY[tag] = [[/["']/, 'straight quotes or apostrophe']];
TYPOGRAPHY.ar = [[/[\u0600-\u06ff]\s*[,;?]/, 'a Latin comma, semicolon or question mark after Arabic (، ؛ ؟)'],
  [/["“”']/, 'other quotes than «…»'], [/\{size\} /, 'a plain space between the size and its unit (U+00A0)']];

// The progress labels the engine sends, as its sources spell them.
function engineLabels() {
  const labels = [];
  for (const file of ['install_progress.h', 'uninstall_progress.h']) {
    const source = readFileSync(join(REPO, 'setup/src/engine', file), 'utf8');
    for (const m of source.matchAll(/Label = "([^"]*)"/g)) labels.push(m[1]);
  }
  return labels.sort();
}

const placeholders = (text) => (text.match(/\{\w+\}/g) || []).sort();

test('catalogues: every key, placeholder and stage in every language, translated', () => {
  // A catalogue that vanished, or one that came without a word in the README, parts the two
  // lists; English (the fallback) and Arabic (the language written right to left) must ship.
  assert.deepEqual(SHIPPED, documentedTags());
  for (const tag of ['en', 'ar']) assert.ok(SHIPPED.includes(tag), `${tag}.json ships`);
  const english = JSON.parse(readFileSync(join(LANG_DIR, 'en.json'), 'utf8'));
  assert.deepEqual(Object.keys(english.stages).sort(), engineLabels());
  assert.deepEqual(Object.entries(english.stages).filter(([label, text]) => label !== text), []);

  const catalogues = SHIPPED.map((tag) => [tag, JSON.parse(readFileSync(join(LANG_DIR, `${tag}.json`), 'utf8'))]);
  catalogues.push(['qps-ploc', JSON.parse(pseudoCatalogue())]);
  const faults = [];
  for (const [tag, catalogue] of catalogues) {
    assert.deepEqual(Object.keys(catalogue), ['texts', 'stages', 'messages'], tag);
    for (const section of ['texts', 'stages', 'messages']) {
      const keys = Object.keys(catalogue[section]);
      assert.deepEqual(keys, Object.keys(english[section]), `${tag}: the keys of ${section}, in English's order`);
      for (const key of keys) {
        const text = catalogue[section][key];
        const source = english[section][key];
        const where = `${tag} ${section}.${key}`;
        if (typeof text !== 'string' || text.trim() === '') {
          faults.push(`${where}: empty`);
          continue;
        }
        if (JSON.stringify(placeholders(text)) !== JSON.stringify(placeholders(source))) {
          faults.push(`${where}: placeholders ${placeholders(text)} instead of ${placeholders(source)}`);
        }
        const same = SAME_AS_ENGLISH[`${section}.${key}`];
        const allowed = same === 'all' || (Array.isArray(same) && same.includes(tag));
        if (tag !== 'en' && text === source && !allowed) faults.push(`${where}: still English`);
        for (const [rule, what] of TYPOGRAPHY[tag] || []) {
          if (rule.test(text)) faults.push(`${where}: ${what}: ${text}`);
        }
      }
    }
  }
  assert.deepEqual(faults, []);
});
