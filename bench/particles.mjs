// Particle loop cost: script time per animation frame of the installer page's particle canvas,
// on the progress page at 50 % (the bar's head shedding sparks) with a device pixel ratio of 2.
// Prints the median and the 95th percentile over FRAMES frames, as the frame callback's thread
// CPU time and its wall time; the target is a median under 2 ms.
//
// Usage: node bench/particles.mjs [frames]   (installs tests/pages's packages on first use)
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';

const FRAMES = Number(process.argv[2]) || 400;
const WARMUP_FRAMES = 120; // sparks live at most 84 frames, so the swarm is at full size by then
const TARGET_MS = 2;

execFileSync(fileURLToPath(new URL('../tests/pages/packages.sh', import.meta.url)), { stdio: 'inherit' });
const { launchChromium, startServer } = await import('../tests/pages/chromium.mjs');

// Counts animation frames; the particle loop is the page's only steady frame callback.
function countFrames() {
  const raf = window.requestAnimationFrame.bind(window);
  window.__frameCount = 0;
  window.requestAnimationFrame = (callback) => raf((now) => {
    window.__frameCount++;
    callback(now);
  });
}

function frames(page, count) {
  return page.evaluate((n) => {
    const until = window.__frameCount + n;
    return new Promise((resolve) => {
      const poll = () => (window.__frameCount >= until ? resolve() : setTimeout(poll, 50));
      poll();
    });
  }, count);
}

// Sparks alive: what is drawn on the window's canvas in one frame beyond the 70 motes and the
// frosted layer under the panel (a mote is one drawImage of its glow, a spark one arc).
function sparksAlive(page) {
  return page.evaluate(() => new Promise((resolve) => {
    const proto = CanvasRenderingContext2D.prototype;
    const { arc, drawImage } = proto;
    let discs = 0;
    proto.arc = function countedArc(...args) {
      if (this.canvas.id === 'fx') discs++;
      return arc.apply(this, args);
    };
    proto.drawImage = function countedImage(...args) {
      if (this.canvas.id === 'fx') discs++;
      return drawImage.apply(this, args);
    };
    requestAnimationFrame(() => {
      discs = 0;
      requestAnimationFrame(() => {
        Object.assign(proto, { arc, drawImage });
        resolve(discs - 71);
      });
    });
  }));
}

const quantile = (sorted, q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];

const server = await startServer();
const browser = await launchChromium();
try {
  // Reduced motion stops the style sheet's own loops, which only slow the software
  // compositor down; the particle loop runs regardless.
  const context = await browser.newContext({ viewport: { width: 960, height: 600 }, deviceScaleFactor: 2, reducedMotion: 'reduce' });
  const page = await context.newPage();
  await page.addInitScript(countFrames);
  await page.goto(server.url);
  await page.waitForFunction(() => window.__setup);
  await page.evaluate(() => {
    window.__setup.show('progress');
    window.__setup.setPct(50, 'Binding the cards');
  });
  await frames(page, WARMUP_FRAMES);

  // The trace gives each frame callback's thread time as well as its wall time: on a busy
  // machine the wall time also counts the moments the renderer waited for a core.
  await browser.startTracing(page, { categories: ['devtools.timeline'] });
  const started = Date.now();
  await frames(page, FRAMES);
  const seconds = (Date.now() - started) / 1000;
  const trace = JSON.parse(await browser.stopTracing());
  const fired = trace.traceEvents.filter((e) => e.name === 'FireAnimationFrame' && e.ph === 'X').slice(-FRAMES);
  const sparks = await sparksAlive(page);

  const stats = (values) => {
    const sorted = values.map((us) => us / 1000).sort((a, b) => a - b);
    return { median: quantile(sorted, 0.5), p95: quantile(sorted, 0.95) };
  };
  const cpu = stats(fired.map((e) => e.tdur));
  const wall = stats(fired.map((e) => e.dur));
  const ms = (v) => `${v.toFixed(2)} ms`;
  console.log(`particle loop: ${fired.length} frames at pixel ratio 2, progress 50 %, ${sparks} sparks alive`);
  console.log(`  script time per frame, thread CPU: median ${ms(cpu.median)}, p95 ${ms(cpu.p95)}`);
  console.log(`  script time per frame, wall clock: median ${ms(wall.median)}, p95 ${ms(wall.p95)}`);
  console.log(`  frame rate of this software-rendered run: ${(FRAMES / seconds).toFixed(1)} fps`);
  console.log(`  target, median under ${TARGET_MS} ms: ${cpu.median < TARGET_MS ? 'met' : 'NOT met'}`);
  await context.close();
} finally {
  await browser.close();
  await server.close();
}
