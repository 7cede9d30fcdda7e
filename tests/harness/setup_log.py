"""The setup log's lines as the tests expect them, read from tests/support/setup_log.json: the one
place that holds each line's text and the lines each road writes. The native tests read the same
file (tests/support/setup_log_contract.h) and the window tests too (tests/window/setup_log.mjs);
all three fill a line the same way.

A line's {placeholder} is filled from a value of that name, which must be text: a placeholder
without a value is an error of the test. A road's entry is a line's name, or another road's
name, which stands for that road's lines.
"""
import json
import re
from pathlib import Path

from tests.harness.prefix import VERSION

CONTRACT = Path(__file__).resolve().parents[1] / "support" / "setup_log.json"
_CONTRACT = json.loads(CONTRACT.read_text(encoding="utf-8"))
LINES = _CONTRACT["lines"]
ROADS = _CONTRACT["roads"]


def _parts(name):
    """The line `name` as (literal text, placeholder name or None) pairs, in order."""
    text = LINES[name]
    parts, at = [], 0
    while at < len(text):
        start = text.find("{", at)
        if start < 0:
            parts.append((text[at:], None))
            break
        end = text.find("}", start)
        if end < 0:
            raise ValueError(f"line {name!r} has an unclosed placeholder: {text!r}")
        parts.append((text[at:start], text[start + 1:end]))
        at = end + 1
    return parts


def _value(values, placeholder):
    if placeholder not in values:
        raise KeyError(f"no value for {{{placeholder}}}")
    value = values[placeholder]
    if not isinstance(value, str):
        raise TypeError(f"the value for {{{placeholder}}} is not text: {value!r}")
    return value


def line(name, **values):
    """The line `name` with each placeholder filled from `values`."""
    return "".join(literal + (_value(values, placeholder) if placeholder else "")
                   for literal, placeholder in _parts(name))


def road(name, **values):
    """The lines of the road `name`, in order, each filled from `values`."""
    lines = []
    for entry in ROADS[name]:
        lines.extend(road(entry, **values) if entry in ROADS else [line(entry, **values)])
    return lines


def line_start(name, **values):
    """The line `name` filled from `values` up to its first placeholder without one: what every
    such line starts with, for a test of its beginning."""
    start = ""
    for literal, placeholder in _parts(name):
        start += literal
        if placeholder is None:
            continue
        if placeholder not in values:
            return start
        start += _value(values, placeholder)
    return start


def line_pattern(name, **patterns):
    """A regular expression (without anchors) of the line `name`: its text taken literally, each
    placeholder matched by the expression that `patterns` gives for it."""
    return "".join(re.escape(literal) + (f"(?:{_value(patterns, placeholder)})" if placeholder else "")
                   for literal, placeholder in _parts(name))


def arguments(*args):
    """An argument list as the first line writes it: each quoted, backslashes and quotes escaped."""
    return "[%s]" % ", ".join('"%s"' % a.replace("\\", "\\\\").replace('"', '\\"') for a in args)


def first_line(*args):
    """The first line of a run with these arguments (its program name left out)."""
    return line("start", version=VERSION, args=arguments(*args))
