// The setup log's lines as the tests expect them, read from tests/support/setup_log.json: the one
// place that holds each line's text and the lines each road writes. The native tests
// (tests/support/setup_log_contract.h) and the Python ones (tests/harness/setup_log.py) read the
// same file and fill a line the same way.
//
// A line's {placeholder} is filled from the value of that name, which must be text: a
// placeholder without a value is an error of the test. A road's entry is a line's name, or
// another road's name, which stands for that road's lines.
import { readFileSync } from 'node:fs';

const CONTRACT = JSON.parse(readFileSync(new URL('../support/setup_log.json', import.meta.url), 'utf8'));

// The line `name` as [literal text, placeholder name or null] pairs, in order.
function parts(name) {
  const text = CONTRACT.lines[name];
  if (text === undefined) throw new Error(`no line named "${name}"`);
  const found = [];
  for (let at = 0; at < text.length;) {
    const open = text.indexOf('{', at);
    if (open < 0) {
      found.push([text.slice(at), null]);
      break;
    }
    const close = text.indexOf('}', open);
    if (close < 0) throw new Error(`line "${name}" has an unclosed placeholder: ${text}`);
    found.push([text.slice(at, open), text.slice(open + 1, close)]);
    at = close + 1;
  }
  return found;
}

function value(values, placeholder) {
  if (!Object.hasOwn(values, placeholder)) throw new Error(`no value for {${placeholder}}`);
  const given = values[placeholder];
  if (typeof given !== 'string') throw new TypeError(`the value for {${placeholder}} is not text: ${given}`);
  return given;
}

// The line `name` with each placeholder filled from `values`.
export function logLine(name, values = {}) {
  return parts(name).map(([literal, placeholder]) => literal + (placeholder ? value(values, placeholder) : ''))
    .join('');
}

// The lines of the road `name`, in order, each filled from `values`.
export function roadLog(name, values = {}) {
  const road = CONTRACT.roads[name];
  if (road === undefined) throw new Error(`no road named "${name}"`);
  return road.flatMap((entry) => (Object.hasOwn(CONTRACT.roads, entry) ? roadLog(entry, values)
    : [logLine(entry, values)]));
}

// The line `name` filled from `values` up to its first placeholder without one: what every such
// line starts with, for a test of its beginning.
export function logLineStart(name, values = {}) {
  let start = '';
  for (const [literal, placeholder] of parts(name)) {
    start += literal;
    if (!placeholder) continue;
    if (!Object.hasOwn(values, placeholder)) return start;
    start += value(values, placeholder);
  }
  return start;
}

// A regular expression of the whole line `name`: its text taken literally, each placeholder
// matched by the expression source that `patterns` gives for it.
export function logPattern(name, patterns = {}) {
  const escape = (text) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
  const source = parts(name).map(([literal, placeholder]) => escape(literal)
    + (placeholder ? `(?:${value(patterns, placeholder)})` : ''));
  return new RegExp(`^${source.join('')}$`);
}

// An argument list as the first line writes it: each quoted, backslashes and quotes escaped.
export function logArguments(...args) {
  return `[${args.map((a) => `"${a.replaceAll('\\', '\\\\').replaceAll('"', '\\"')}"`).join(', ')}]`;
}
