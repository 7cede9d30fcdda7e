// Gloamrift Setup: the particle canvas behind the pages, drifting motes everywhere and sparks
// from the progress bar's head. It knows nothing of the pages' flow: setup.js starts it with
// the elements it draws around and two questions it asks every frame, and bursts sparks
// through the function that start returns.
'use strict';

window.setupParticles = (() => {
  const MOTES = 70;
  const TAU = 6.28;
  const GLOW_SIZE = 64;

  // A mote is a disc whose radial gradient runs from its colour at alpha a to transparent.
  // Drawing one ready-made gradient per colour at global alpha a gives the same pixels for a
  // fraction of the cost of building 70 gradients every frame.
  function glowSprite(r, g, b) {
    const sprite = document.createElement('canvas');
    sprite.width = GLOW_SIZE;
    sprite.height = GLOW_SIZE;
    const sc = sprite.getContext('2d');
    const half = GLOW_SIZE / 2;
    const glow = sc.createRadialGradient(half, half, 0, half, half, half);
    glow.addColorStop(0, `rgba(${r},${g},${b},1)`);
    glow.addColorStop(1, `rgba(${r},${g},${b},0)`);
    sc.fillStyle = glow;
    sc.beginPath();
    sc.arc(half, half, half, 0, TAU);
    sc.fill();
    return sprite;
  }

  // The glass panel frosts what lies behind it. A live backdrop blur would cost a software
  // compositor (virtual machines, remote desktops) most of every frame, because the particles
  // change the backdrop every frame; the picture and the veil under the panel are too smooth
  // and too dark for a blur to change them. So the particles under the panel are frosted here:
  // drawn at an eighth of the size, blurred there, and laid back scaled up inside the panel's
  // outline, while the sharp ones are kept outside it.
  const FROST_SCALE = 8;
  // 14px of blur in all, less what the shrinking and the smooth scaling up spread on their own.
  const FROST_BLUR = Math.sqrt(14 * 14 - (FROST_SCALE * FROST_SCALE) / 4) / FROST_SCALE;
  const PANEL_RADIUS = 20;

  // Starts the animation on `canvas`, which covers the window. `panel` is the glass panel the
  // particles pass behind, frosted; `head` the progress bar's head, which sheds sparks while
  // shedding() says so; direction() is the page's writing direction, 'ltr' or 'rtl', in which
  // the bar fills. Returns burst(x, y, n, spread), which throws n sparks from x, y (CSS pixels
  // of the window) at speeds up to spread pixels a frame.
  function start({ canvas, panel, head, direction, shedding }) {
    const COLORS = [[127, 231, 255], [181, 140, 255], [255, 154, 213], [255, 217, 138]]
      .map(([r, g, b]) => ({ rgb: `rgb(${r},${g},${b})`, glow: glowSprite(r, g, b) }));

    const ctx = canvas.getContext('2d');
    let W = 0;
    let H = 0;
    const motes = [];
    const sparks = [];

    const pick = () => COLORS[Math.floor(Math.random() * COLORS.length)];

    function fitCanvas() {
      const ratio = window.devicePixelRatio || 1;
      W = window.innerWidth;
      H = window.innerHeight;
      canvas.width = Math.round(W * ratio);
      canvas.height = Math.round(H * ratio);
      ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
    }

    function newMote(y) {
      return {
        x: Math.random() * W,
        y,
        r: 0.6 + 2.2 * Math.random(),
        v: 0.15 + 0.55 * Math.random(),
        w: TAU * Math.random(),
        c: pick(),
        a: 0.25 + 0.6 * Math.random(),
      };
    }

    function burst(x, y, n, spread = 2.4) {
      // Sparks drift back along the bar, the way it came: to the left, or to the right where
      // the bar fills from the right.
      const drift = direction() === 'rtl' ? 1.2 : -1.2;
      for (let k = 0; k < n; k++) {
        const t = TAU * Math.random();
        const s = 0.5 + Math.random() * spread;
        sparks.push({
          x,
          y,
          vx: s * Math.cos(t) + drift,
          vy: s * Math.sin(t) - 0.4,
          life: 1,
          d: 0.012 + 0.02 * Math.random(),
          r: 0.8 + 1.8 * Math.random(),
          c: pick(),
        });
      }
    }

    // Moves every mote one frame on; a mote that has risen past the top starts again below.
    function moveMotes() {
      for (let k = 0; k < motes.length; k++) {
        const m = motes[k];
        m.y -= m.v;
        m.w += 0.01;
        m.x += 0.25 * Math.sin(m.w);
        if (m.y < -10) motes[k] = newMote(H + 10);
      }
    }

    function drawMotes(target) {
      for (const m of motes) {
        const radius = 4 * m.r;
        target.globalAlpha = m.a;
        target.drawImage(m.c.glow, m.x - radius, m.y - radius, 2 * radius, 2 * radius);
      }
      target.globalAlpha = 1;
    }

    function shedFromHead() {
      if (!shedding()) return;
      const box = head.getBoundingClientRect();
      if (box.width) burst(box.left + box.width / 2, box.top + box.height / 2, 3, 1.8);
    }

    function moveSparks() {
      for (let k = sparks.length - 1; k >= 0; k--) {
        const p = sparks[k];
        p.x += p.vx;
        p.y += p.vy;
        p.vy += 0.03;
        p.vx *= 0.985;
        p.life -= p.d;
        if (p.life <= 0) {
          // Additive blending makes drawing order irrelevant, so the last spark can fill the gap.
          sparks[k] = sparks[sparks.length - 1];
          sparks.pop();
        }
      }
    }

    function drawSparks(target) {
      for (const p of sparks) {
        target.globalAlpha = p.life;
        target.fillStyle = p.c.rgb;
        target.beginPath();
        target.arc(p.x, p.y, p.r * p.life + 0.3, 0, TAU);
        target.fill();
      }
      target.globalAlpha = 1;
    }

    const small = document.createElement('canvas');
    const smallCtx = small.getContext('2d');
    const frosted = document.createElement('canvas');
    const frostedCtx = frosted.getContext('2d');

    function drawParticles(target) {
      target.globalCompositeOperation = 'lighter';
      drawMotes(target);
      drawSparks(target);
      target.globalCompositeOperation = 'source-over';
    }

    function panelOutline(box) {
      ctx.roundRect(box.left, box.top, box.width, box.height, PANEL_RADIUS);
    }

    function drawFrosted(box) {
      const width = Math.max(1, Math.ceil(box.width / FROST_SCALE));
      const height = Math.max(1, Math.ceil(box.height / FROST_SCALE));
      for (const c of [small, frosted]) {
        if (c.width !== width || c.height !== height) {
          c.width = width;
          c.height = height;
        }
      }
      const scale = 1 / FROST_SCALE;
      smallCtx.setTransform(1, 0, 0, 1, 0, 0);
      smallCtx.clearRect(0, 0, width, height);
      smallCtx.setTransform(scale, 0, 0, scale, -box.left * scale, -box.top * scale);
      drawParticles(smallCtx);
      frostedCtx.clearRect(0, 0, width, height);
      frostedCtx.filter = `blur(${FROST_BLUR}px)`;
      frostedCtx.drawImage(small, 0, 0);
      frostedCtx.filter = 'none';

      ctx.save();
      ctx.beginPath();
      panelOutline(box);
      ctx.clip();
      ctx.drawImage(frosted, box.left, box.top, width * FROST_SCALE, height * FROST_SCALE);
      ctx.restore();
    }

    function frame() {
      ctx.clearRect(0, 0, W, H);
      moveMotes();
      shedFromHead();
      moveSparks();
      const box = panel.getBoundingClientRect();
      ctx.save();
      ctx.beginPath();
      ctx.rect(0, 0, W, H);
      panelOutline(box);
      ctx.clip('evenodd');
      drawParticles(ctx);
      ctx.restore();
      drawFrosted(box);
      requestAnimationFrame(frame);
    }

    fitCanvas();
    for (let k = 0; k < MOTES; k++) motes.push(newMote(Math.random() * H));
    window.addEventListener('resize', fitCanvas);
    requestAnimationFrame(frame);
    return burst;
  }

  return Object.freeze({ start });
})();
