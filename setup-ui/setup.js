// Gloamrift Setup: the page controller (flows, texts, commands); particles.js draws the canvas.
// It reaches the installer only through window.setupHost (see README.md); every text that
// comes from the installer is set as plain text, never as markup. Every text a person reads
// comes from the catalogue of the language the installer names (lang/<tag>.json).
'use strict';

(() => {
  const host = window.setupHost;
  const $ = (sel) => document.querySelector(sel);
  const $$ = (sel) => Array.from(document.querySelectorAll(sel));

  // ---- Controller state, flows and step labels ----

  const S = { pg: 'welcome', st: null, hist: [], pct: 0, mode: null, burst: null };

  const FLOW = {
    install: ['welcome', 'license', 'dest', 'progress', 'done'],
    update: ['welcome', 'progress', 'done'],
    uninstall: ['unconfirm', 'progress', 'done'],
  };

  const LABEL = {
    welcome: 'step_welcome',
    license: 'step_license',
    dest: 'step_dest',
    unconfirm: 'step_unconfirm',
    progress: 'step_progress',
    done: 'step_done',
  };
  const UNINSTALL_LABEL = { progress: 'step_remove', done: 'step_farewell' };

  // ---- Texts ----

  // The catalogue in use: its language tag and direction, the page's texts by key, the engine's
  // stage labels (English, as the engine sends them) with what to show for each, and the
  // installer's messages by key.
  const T = { lang: 'en', dir: 'ltr', texts: {}, stages: {}, messages: {} };
  // A tag the host names becomes a file name: nothing but letters, digits and hyphens.
  const TAG = /^[A-Za-z]{2,3}(-[A-Za-z0-9]{1,8})*$/;

  async function catalogue(tag) {
    const reply = await fetch(`lang/${tag}.json`);
    if (!reply.ok) throw new Error(`lang/${tag}.json: HTTP ${reply.status}`);
    return reply.json();
  }

  // The named language over English, so that a text missing from it still shows in English;
  // a language without a catalogue is English.
  async function loadTexts(tag) {
    const english = await catalogue('en');
    const wanted = typeof tag === 'string' && tag !== 'en' && TAG.test(tag);
    const chosen = wanted ? await catalogue(tag).catch(() => null) : null;
    T.lang = chosen ? tag : 'en';
    T.dir = writingDirection(T.lang);
    T.texts = { ...english.texts, ...(chosen ? chosen.texts : {}) };
    T.stages = { ...english.stages, ...(chosen ? chosen.stages : {}) };
    T.messages = { ...english.messages, ...(chosen ? chosen.messages : {}) };
  }

  // The direction the language is written in, as the browser's locale data has it.
  function writingDirection(tag) {
    try {
      const locale = new Intl.Locale(tag);
      const info = typeof locale.getTextInfo === 'function' ? locale.getTextInfo() : locale.textInfo;
      return info && info.direction === 'rtl' ? 'rtl' : 'ltr';
    } catch {
      return 'ltr';
    }
  }

  // A filled-in value (a version, a folder, a number) is isolated in right-to-left text, so
  // that it reads in its own direction and its neutral characters do not move around it.
  const FIRST_STRONG_ISOLATE = '\u2068';
  const POP_ISOLATE = '\u2069';

  const isolate = (value) => (T.dir === 'rtl' ? FIRST_STRONG_ISOLATE + value + POP_ISOLATE : value);

  // The text for a key, its {placeholders} filled from fields.
  function tr(key, fields = {}) {
    const text = T.texts[key];
    if (typeof text !== 'string') return key;
    return text.replace(/\{(\w+)\}/g, (whole, name) => (name in fields ? isolate(String(fields[name])) : whole));
  }

  // Numbers as the language writes them (a decimal comma, a space before the per cent sign).
  // Arabic Windows shows the digits of Arabic text as Arabic-Indic ones (٣٨٪), whatever the
  // browser's own default for the bare language tag.
  const NUMBERING = { ar: 'arab' };
  const numberLocale = () => (NUMBERING[T.lang] ? `${T.lang}-u-nu-${NUMBERING[T.lang]}` : T.lang);
  const number = (value) => new Intl.NumberFormat(numberLocale(), { maximumFractionDigits: 20, useGrouping: false })
    .format(value);
  const percent = (value) => new Intl.NumberFormat(numberLocale(), { style: 'percent', maximumFractionDigits: 0 })
    .format(value / 100);

  const own = (object, key) => Object.prototype.hasOwnProperty.call(object, key);

  // A message from the installer in the page's language: { message, id, details }, where
  // message is its English text. The catalogue's text for the id takes the details exactly as
  // sent (a count as the language writes numbers, a detail that is a message of its own in the
  // language too), isolated in right-to-left text as tr isolates its values. A message the catalogue cannot say, or one whose details do not fit its
  // text, shows in English; anything else as text.
  function messageText(failure) {
    if (failure === null || typeof failure !== 'object') return String(failure);
    const english = 'message' in failure ? String(failure.message) : String(failure);
    const { id, details } = failure;
    if (typeof id !== 'string' || !own(T.messages, id) || details === null || typeof details !== 'object') return english;
    let fits = true;
    const text = T.messages[id].replace(/\{(\w+)\}/g, (whole, name) => {
      if (!own(details, name)) {
        fits = false;
        return whole;
      }
      const detail = details[name];
      if (typeof detail === 'number') return isolate(number(detail));
      if (typeof detail === 'string') return isolate(detail);
      return messageText(detail);
    });
    return fits ? text : english;
  }

  // An engine stage label in the page's language; one the catalogue does not know shows as sent.
  const stageText = (label) => (own(T.stages, label) ? T.stages[label] : label);

  // The product's name keeps the logo's spelling wherever it is drawn in capitals: the display
  // face draws small letters as small capitals, and some texts are set in capitals. Capitals
  // follow the language of the text, and Turkish would dot the i ("GLOAMRİFT"): in a language
  // whose capitals would change it, the name is marked as English wherever it stands.
  const BRAND = 'Gloamrift';
  let brandApart = false;
  function setText(el, text) {
    if (!brandApart || !text.includes(BRAND)) {
      el.textContent = text;
      return;
    }
    el.replaceChildren(...text.split(BRAND).flatMap((part, k) => {
      if (k === 0) return part ? [part] : [];
      const brand = document.createElement('span');
      brand.lang = 'en';
      brand.textContent = BRAND;
      return part ? [brand, part] : [brand];
    }));
  }

  // Every element marked data-t gets its text, data-t-label its accessible name; the document
  // gets the language, so that a screen reader speaks it with the right voice, and its
  // direction, which mirrors the whole window for a right-to-left language.
  function applyTexts() {
    document.documentElement.lang = T.lang;
    document.documentElement.dir = T.dir;
    brandApart = BRAND.toLocaleUpperCase(T.lang) !== BRAND.toUpperCase();
    document.title = tr('setup_title');
    for (const el of $$('[data-t]')) setText(el, tr(el.dataset.t));
    for (const el of $$('[data-t-label]')) el.setAttribute('aria-label', tr(el.dataset.tLabel));
    // The licence is English in every language, by the publisher's choice: the other
    // languages say so above it (and to a screen reader, with it).
    const english = T.lang.split('-')[0] === 'en';
    $('#l-lang').hidden = english;
    if (english) $('#lic').removeAttribute('aria-describedby');
    else $('#lic').setAttribute('aria-describedby', 'l-lang');
  }

  const invoke = (command, args = {}) => host.invoke(command, args);

  // launch and quit close the installer; there is nothing to wait for, and a second press
  // must not start the game twice.
  let closing = false;
  function leave(command, args) {
    if (closing) return;
    closing = true;
    invoke(command, args).catch(() => { closing = false; });
  }

  // A button acts only while its page is the one shown: a page that is fading out keeps
  // keyboard focus for a moment and must not start anything again.
  function onClick(el, handler) {
    el.addEventListener('click', (event) => {
      const page = el.closest('.pg');
      if (page && !page.classList.contains('on')) return;
      handler(event);
    });
  }

  // ---- Pages ----

  function show(pg, push = true) {
    if (push && pg !== S.pg) S.hist.push(S.pg);
    S.pg = pg;
    for (const page of $$('.pg')) page.classList.toggle('on', page.dataset.pg === pg);
    renderSteps();
    // The page that appears takes the focus at its heading: a screen reader announces it, and
    // Tab goes on to the page's first control rather than staying on the page that left.
    $(`.pg[data-pg="${pg}"] h2`).focus({ preventScroll: true });
  }

  function stepLabel(pg) {
    return tr((S.mode === 'uninstall' && UNINSTALL_LABEL[pg]) || LABEL[pg]);
  }

  // The pills are kept and updated in place, so that their classes change rather than the
  // elements, and the pill transitions can play. The badge is drawn for the eye; a screen
  // reader hears the step's label, whether it is done, and which step is current.
  function renderSteps() {
    const flow = FLOW[S.mode] || [];
    const list = $('#steps');
    if (list.children.length !== flow.length) {
      list.replaceChildren(...flow.map(() => {
        const item = document.createElement('li');
        const badge = document.createElement('i');
        badge.setAttribute('aria-hidden', 'true');
        const state = document.createElement('span');
        state.className = 'unseen';
        item.append(badge, document.createElement('span'), state);
        return item;
      }));
    }
    // The error page belongs to no step: the indicator stays on the step that failed.
    const at = flow.indexOf(S.pg === 'error' ? S.hist[S.hist.length - 1] : S.pg);
    flow.forEach((pg, k) => {
      const [badge, label, state] = list.children[k].children;
      const done = at >= 0 && k < at;
      list.children[k].className = k === at ? 'on' : done ? 'did' : '';
      if (k === at) list.children[k].setAttribute('aria-current', 'step');
      else list.children[k].removeAttribute('aria-current');
      badge.textContent = done ? '✓' : String(k + 1);
      setText(label, stepLabel(pg));
      state.textContent = done ? tr('step_passed') : '';
    });
  }

  // The label is a polite live region, so a screen reader hears each new stage; it is only
  // rewritten when the stage changes, as every rewrite is announced. The percentage is in
  // the bar's value, read when asked for, not on every tick.
  function setPct(pct, label) {
    S.pct = pct;
    $('#fill').style.width = `${pct}%`;
    const shown = percent(Math.round(pct));
    $('#p-pct').textContent = shown;
    const stage = $('#p-label');
    if (typeof label === 'string' && label !== '') {
      const text = stageText(label);
      if (text !== stage.textContent) stage.textContent = text;
    }
    const bar = $('.bar');
    bar.setAttribute('aria-valuenow', String(Math.round(pct)));
    bar.setAttribute('aria-valuetext', tr('progress_value', { pct: shown, stage: stage.textContent }));
  }

  // Long folder paths end in the product folder, which is the part worth seeing.
  function revealEnd(field) {
    field.title = field.value;
    requestAnimationFrame(() => { field.scrollLeft = field.scrollWidth; });
  }

  // What the installer says is wrong with the folder, under the field; the empty text hides it.
  function showDirProblem(text) {
    const message = $('#d-msg');
    message.textContent = text;
    message.hidden = text === '';
    if (text === '') $('#dir').removeAttribute('aria-invalid');
    else $('#dir').setAttribute('aria-invalid', 'true');
  }

  // ---- The work itself ----

  function flourish() {
    const rect = $('.bar').getBoundingClientRect();
    const x = T.dir === 'rtl' ? rect.left : rect.right;
    const y = rect.top + rect.height / 2;
    S.burst(x, y, 30, 4.5);
    for (let n = 1; n < 6; n++) setTimeout(() => S.burst(x, y, 30, 4.5), n * 70);
  }

  function run() {
    show('progress');
    setPct(0, tr('preparing'));
    const work = S.mode === 'uninstall'
      ? invoke('uninstall', { removeData: $('#u-data').checked })
      : invoke('install', {
        dir: $('#dir').value.trim(),
        desktop: $('#o-desk').checked,
        startmenu: $('#o-start').checked,
      });
    work.then(() => {
      setPct(100);
      flourish();
      setTimeout(() => show('done'), 650);
    }, (failure) => {
      $('#e-msg').textContent = messageText(failure);
      show('error');
    });
  }

  // ---- Texts per run mode ----

  function fillTexts(st) {
    $('#foot-ver').textContent = tr('footer_version', { version: st.version });
    $('#w-ver').textContent = tr('version', { version: st.version });
    $('#w-size').textContent = tr('size', { size: number(st.size_mb) });
    $('#d-size').textContent = tr('size', { size: number(Math.ceil(st.size_mb + 1)) });
    $('#lic').textContent = st.license;
    const dir = $('#dir');
    dir.value = st.default_dir;
    revealEnd(dir);

    if (st.mode === 'update') {
      if (st.existing_version === st.version) {
        setText($('#w-h'), tr('reinstall_heading'));
        setText($('#w-p'), tr('reinstall_body', { version: st.version }));
        setText($('#w-next'), tr('reinstall'));
      } else {
        const old = st.existing_version || '?';
        setText($('#w-h'), tr('update_heading'));
        setText($('#w-p'), tr('update_body', { old, version: st.version }));
        setText($('#w-next'), tr('update'));
      }
      setText($('#p-h'), tr('updating_heading'));
      setText($('#z-h'), tr('updated_heading'));
    } else if (st.mode === 'uninstall') {
      setText($('#bartitle'), tr('uninstall_title'));
      setText($('#p-h'), tr('removing_heading'));
      setText($('#z-h'), tr('removed_heading'));
      $('#z-launch').hidden = true;
      $('#z-close').classList.replace('ghost', 'arc');
    }
  }

  function attachFlowHandlers() {
    const licOk = $('#lic-ok');
    // Assigned as a property: the preview hook calls it directly with only { target }.
    licOk.onchange = (event) => { $('#l-next').disabled = !event.target.checked; };

    onClick($('#w-next'), () => (S.mode === 'update' ? run() : show('license')));
    onClick($('#l-next'), () => show('dest'));
    onClick($('#browse'), () => {
      const dir = $('#dir');
      invoke('pick_dir', { current: dir.value }).then((picked) => {
        if (typeof picked === 'string' && picked !== '') {
          dir.value = picked;
          revealEnd(dir);
          showDirProblem('');
        }
      }, () => { /* a failed picker leaves the field as it was */ });
    });
    $('#dir').addEventListener('input', () => showDirProblem(''));
    onClick($('#d-next'), () => {
      const dir = $('#dir').value.trim();
      if (dir === '') {
        $('#dir').focus();
        return;
      }
      // The installer first says whether Windows can take its files in this folder, while the
      // user can still choose another. A host that cannot answer leaves it to the install.
      invoke('check_dir', { dir }).then((answer) => {
        if (S.pg !== 'dest') return;  // a second press already started the work
        if (answer !== null && answer !== undefined && answer !== '') {
          showDirProblem(messageText(answer));
          $('#dir').focus();
          return;
        }
        showDirProblem('');
        run();
      }, () => {
        if (S.pg === 'dest') run();
      });
    });
    onClick($('#u-go'), run);
    onClick($('#e-retry'), () => show(FLOW[S.mode][0], false));
    onClick($('#z-launch'), () => leave('launch', { dir: $('#dir').value.trim() }));
  }

  function attachWindowHandlers() {
    for (const el of $$('[data-back]')) onClick(el, () => show(S.hist.pop() || 'welcome', false));
    for (const el of $$('[data-act="quit"]')) onClick(el, () => leave('quit'));
    $('#wclose').addEventListener('click', () => {
      if (S.pg !== 'progress') leave('quit');
    });
    $('#wmin').addEventListener('click', () => host.minimize());
    // Escape is the shown page's Cancel or Back; pages without one ignore it.
    document.addEventListener('keydown', (event) => {
      if (event.key !== 'Escape' || event.repeat) return;
      const button = $('.pg.on [data-esc]');
      if (button) button.click();
    });
    // The web view's own menu is only useful where there is text to copy or edit.
    document.addEventListener('contextmenu', (event) => {
      const inText = event.target instanceof Element && event.target.closest('.scroll, input');
      if (!inText) event.preventDefault();
    });
  }

  async function init() {
    const st = await invoke('get_state');
    S.st = st;
    S.mode = st.mode;
    await loadTexts(st.lang);
    applyTexts();
    fillTexts(st);
    attachFlowHandlers();
    await host.listen('progress', (event) => setPct(event.payload.pct, event.payload.label));
    show(FLOW[S.mode][0], false);
    if (S.mode === 'uninstall') setText($('#z-p'), tr('removed_body'));
    window.__setup = { show, setPct, S };
  }

  // ---- Particle canvas (particles.js): drifting motes, sparks from the progress bar's head ----

  // The bar's head sheds sparks only while the work runs; the sparks drift back along the bar.
  S.burst = window.setupParticles.start({
    canvas: $('#fx'),
    panel: $('#panel'),
    head: $('.head'),
    direction: () => T.dir,
    shedding: () => S.pg === 'progress' && S.pct > 0 && S.pct < 100,
  });

  // ---- Start-up ----

  attachWindowHandlers();
  init().catch((failure) => {
    // Without the setup state there is no flow to follow; say what happened and offer Close.
    $('#e-msg').textContent = String(failure && failure.message !== undefined ? failure.message : failure);
    show('error', false);
  });
})();
