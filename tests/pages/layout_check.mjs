// The layout check, run inside the page: every fault that would hide part of a text or a
// control from the person looking at the window, as one line each. It knows no element by
// name: it looks at every drawn text and every control of what is shown.
//
// - A box whose content is wider than the box (scrollWidth > clientWidth, beyond the margin
//   its clipping allows) cuts or spills its content, or makes a text scroll sideways. Form
//   fields scroll their text by nature.
// - Each line of text lies inside every box around it, up to the nearest scrolling box, and
//   inside the window: text that leaves its box is cut or drawn over its neighbours (a
//   wordmark wider than its column, a label running out of its button). Inside a scrolling
//   box, text may lie below the fold, never beside it.
// - Each control and each element with text of its own lies inside its boxes and the window
//   in the same way (a button pushed out of the panel).
// - Lines break where their script's readers expect: a heading or a button never leaves a
//   single letter alone on a line (Japanese and Chinese break between any two characters),
//   and Korean breaks only at spaces, never inside a word.
// - The brand is spelt GLOAMRIFT wherever it is drawn in capitals: capitals follow the rules
//   of the text's language, and Turkish would make it GLOAMRİFT.
// Boxes collapsed on purpose (width or height 0, a clip-path that hides them for screen
// readers only) hide their content by design and are passed over.
export function layoutFaults() {
  const faults = [];
  const SLACK = 1.5;
  const view = { left: 0, top: 0, right: innerWidth, bottom: innerHeight };
  const name = (el) => {
    const id = el.id ? `#${el.id}` : '';
    const cls = typeof el.className === 'string' && el.className ? `.${el.className.trim().split(/\s+/).join('.')}` : '';
    const page = el.closest('.pg');
    return `${page ? `[${page.dataset.pg}] ` : ''}${el.tagName.toLowerCase()}${id}${cls}`;
  };
  const scrolls = (style) => ['auto', 'scroll'].includes(style.overflowY) || ['auto', 'scroll'].includes(style.overflowX);
  const isField = (el) => el.matches('input, textarea, select');

  // Shown and drawn: not in a page that is not on, not hidden, not collapsed on purpose.
  function drawn(el) {
    if (!el.checkVisibility({ checkVisibilityCSS: true })) return false;
    for (let at = el; at && at !== document.body; at = at.parentElement) {
      const style = getComputedStyle(at);
      if (style.clipPath !== 'none') return false;
      const box = at.getBoundingClientRect();
      if (style.display !== 'inline' && style.display !== 'contents' && (box.width === 0 || box.height === 0)) return false;
    }
    return true;
  }

  // The boxes that must hold el's content: its block ancestors up to the nearest one that
  // scrolls (which, and the window beyond it, must hold it across only), then the window.
  function holders(el) {
    const list = [];
    let scrolled = false;
    for (let at = el.parentElement; at && at !== document.body; at = at.parentElement) {
      const style = getComputedStyle(at);
      if (style.display === 'inline' || style.display === 'contents') continue;
      scrolled = scrolls(style);
      list.push({ el: at, rect: at.getBoundingClientRect(), across: scrolled });
      if (scrolled) break;
    }
    list.push({ el: null, rect: view, across: scrolled });
    return list;
  }

  function outside(rect, holder, slackY) {
    const h = holder.rect;
    const sides = [];
    if (rect.left < h.left - SLACK) sides.push(`left by ${Math.round(h.left - rect.left)}px`);
    if (rect.right > h.right + SLACK) sides.push(`right by ${Math.round(rect.right - h.right)}px`);
    if (!holder.across) {
      if (rect.top < h.top - slackY) sides.push(`top by ${Math.round(h.top - rect.top)}px`);
      if (rect.bottom > h.bottom + slackY) sides.push(`bottom by ${Math.round(rect.bottom - h.bottom)}px`);
    }
    return sides;
  }

  const all = Array.from(document.body.querySelectorAll('*'))
    .filter((el) => !(el instanceof SVGElement && !(el instanceof SVGSVGElement)) && drawn(el));

  // Boxes whose content is wider than they are. (Content below a box's bottom is judged by
  // the next two checks, which see only what is drawn: pages that are not shown wait below
  // the panel's edge, clipped on purpose.)
  for (const el of all) {
    if (isField(el) || el instanceof SVGSVGElement || el.matches('img, canvas')) continue;
    if (!el.textContent.trim() && !el.querySelector('button, input')) continue;
    const style = getComputedStyle(el);
    const margin = style.overflowX === 'clip' ? parseFloat(style.overflowClipMargin) || 0 : 0;
    if (el.scrollWidth > el.clientWidth + margin + 1) {
      faults.push(`${name(el)}: content ${el.scrollWidth}px wide in ${el.clientWidth}px`);
    }
  }

  // Each word of text inside its boxes. Glyphs may rise above a tight line height, so a word
  // is held to its em box vertically, and exactly across.
  for (const el of all) {
    if (el instanceof SVGSVGElement) continue;
    const texts = Array.from(el.childNodes).filter((n) => n.nodeType === Node.TEXT_NODE && n.data.trim());
    if (!texts.length) continue;
    const fontSize = parseFloat(getComputedStyle(el).fontSize);
    const around = [{ el, rect: el.getBoundingClientRect(), across: scrolls(getComputedStyle(el)) }, ...holders(el)];
    for (const node of texts) {
      // Word by word: spaces at the end of a wrapped line hang past the edge by design.
      const lines = [];
      for (const word of node.data.matchAll(/\S+/g)) {
        const range = document.createRange();
        range.setStart(node, word.index);
        range.setEnd(node, word.index + word[0].length);
        lines.push(...range.getClientRects());
      }
      for (const line of lines) {
        if (line.width === 0) continue;
        const slackY = Math.max(SLACK, (line.height - fontSize) / 2 + SLACK);
        for (const holder of around) {
          const sides = outside(line, holder, slackY);
          if (sides.length) {
            faults.push(`${name(el)} text "${node.data.trim().slice(0, 24)}" leaves ${holder.el ? name(holder.el) : 'the window'}: ${sides.join(', ')}`);
            break;
          }
        }
      }
    }
  }

  // Controls and elements with text of their own inside their boxes.
  for (const el of all) {
    const own = Array.from(el.childNodes).some((n) => n.nodeType === Node.TEXT_NODE && n.data.trim());
    if (!own && !el.matches('button, input, label, [tabindex]:not([tabindex="-1"]), img')) continue;
    if (getComputedStyle(el).display === 'inline') continue;
    const rect = el.getBoundingClientRect();
    for (const holder of holders(el)) {
      const sides = outside(rect, holder, SLACK);
      if (sides.length) {
        faults.push(`${name(el)} leaves ${holder.el ? name(holder.el) : 'the window'}: ${sides.join(', ')}`);
        break;
      }
    }
  }
  // The lines of each block of text: its text and that of its inline elements, character by
  // character, a new line wherever a character starts below the one before it.
  const HANGUL = /[\u1100-\u11ff\u3130-\u318f\uac00-\ud7af]/;
  const LETTER = /[\p{L}\p{N}]/u;
  const inline = (node) => node.nodeType === Node.TEXT_NODE
    || ['inline', 'contents'].includes(getComputedStyle(node).display);
  function blockText(block) {
    const chars = [];
    const visit = (node) => {
      for (const child of node.childNodes) {
        if (!inline(child)) continue;
        if (child.nodeType !== Node.TEXT_NODE) {
          if (drawn(child)) visit(child);
          continue;
        }
        for (let at = 0; at < child.data.length; at++) {
          const range = document.createRange();
          range.setStart(child, at);
          range.setEnd(child, at + 1);
          const rect = range.getClientRects()[0];
          chars.push({ c: child.data[at], rect: /\s/.test(child.data[at]) ? null : rect });
        }
      }
    };
    visit(block);
    return chars;
  }
  for (const block of all) {
    if (inline(block) || block instanceof SVGSVGElement) continue;
    if (!Array.from(block.childNodes).some((n) => n.nodeType === Node.TEXT_NODE && n.data.trim())) continue;
    const chars = blockText(block);
    const lines = [[]];
    let last = null;
    chars.forEach((ch, index) => {
      if (!ch.rect || ch.rect.width === 0) return;
      if (last && ch.rect.top > last.rect.top + last.rect.height / 2) {
        lines.push([]);
        // A break with no space before it, inside a Korean word or at its edge.
        if (last.index === index - 1 && (HANGUL.test(last.c) || HANGUL.test(ch.c))) {
          faults.push(`${name(block)} breaks a Korean word: "${last.c}" / "${ch.c}"`);
        }
      }
      lines[lines.length - 1].push(ch.c);
      last = { ...ch, index };
    });
    if (lines.length > 1 && block.matches('h1, h2, h3, button, button *')) {
      for (const line of lines) {
        if (line.filter((c) => LETTER.test(c)).length === 1) {
          faults.push(`${name(block)} leaves "${line.join('')}" alone on a line`);
        }
      }
    }
  }

  // The brand wherever it is drawn in capitals (set in capitals, or in a face whose small
  // letters are capitals), in the capitals of its text's language.
  const CAPITALS_FACES = ['Cinzel'];
  for (const el of all) {
    const style = getComputedStyle(el);
    const face = style.fontFamily.split(',')[0].trim().replace(/^"|"$/g, '');
    if (style.textTransform !== 'uppercase' && !CAPITALS_FACES.includes(face)) continue;
    const lang = el.closest('[lang]')?.lang || 'en';
    for (const node of el.childNodes) {
      if (node.nodeType !== Node.TEXT_NODE) continue;
      for (const [brand] of node.data.matchAll(/gloamr\p{L}ft/giu)) {
        const drawnAs = brand.toLocaleUpperCase(lang);
        if (drawnAs !== 'GLOAMRIFT') faults.push(`${name(el)} spells the brand ${drawnAs}`);
      }
    }
  }
  return [...new Set(faults)];
}

// The boxes that scroll because their content is taller than they are: none, on a page that
// must show everything at once.
export function scrollingBoxes() {
  return Array.from(document.body.querySelectorAll('*'))
    .filter((el) => el.checkVisibility({ checkVisibilityCSS: true })
      && ['auto', 'scroll'].includes(getComputedStyle(el).overflowY) && el.scrollHeight > el.clientHeight + 1)
    .map((el) => `${el.tagName.toLowerCase()}${el.id ? `#${el.id}` : ''}${el.dataset.pg ? `[${el.dataset.pg}]` : ''}: `
      + `content ${el.scrollHeight}px high in ${el.clientHeight}px`);
}
