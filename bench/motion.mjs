// Motion without a GPU: frames drawn per second by Chromium's software compositor on the
// welcome and progress pages at 960 × 600, scale 1, full motion, side by side with a still
// page. The still page is the same page with every animation stopped and the particle canvas
// hidden, plus one pixel that changes every frame so that frames keep coming: it shows the most
// frames this machine draws, and the CPU a frame costs when there is next to nothing to draw.
//
// For each page it prints the median of one-second windows of drawn frames, and the CPU time
// of all of Chromium's processes per drawn frame. Target: at least 50 frames per second.
//
// Usage: node bench/motion.mjs [seconds]            (installs tests/pages's packages on first use)
//        taskset -c 0 node bench/motion.mjs         a machine with one core, as small virtual
//                                                   machines have
import { execFileSync } from 'node:child_process';
import { readdirSync, readFileSync, readlinkSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

const SECONDS = Number(process.argv[2]) || 6;
const SETTLE_MS = 1500; // the page change's own transition is over by then
const TARGET_FPS = 50;

execFileSync(fileURLToPath(new URL('../tests/pages/packages.sh', import.meta.url)), { stdio: 'inherit' });
const { launchChromium, startServer } = await import('../tests/pages/chromium.mjs');

// CPU seconds used so far by every Chromium process on the machine (the bench runs alone).
const TICKS_PER_SECOND = Number(execFileSync('getconf', ['CLK_TCK']).toString().trim());
function chromiumCpuSeconds() {
  let ticks = 0;
  for (const pid of readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      if (!readlinkSync(`/proc/${pid}/exe`).includes('chromium')) continue;
      // The command name may hold spaces: the fields are counted from its closing parenthesis.
      const fields = readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
      ticks += Number(fields[11]) + Number(fields[12]); // utime, stime
    } catch {
      // The process ended while it was being read; what it used is gone with it.
    }
  }
  return ticks / TICKS_PER_SECOND;
}

// Stops every animation and hides the particles; one pixel changes every frame instead.
function stillPage() {
  for (const animation of document.getAnimations()) animation.pause();
  document.querySelector('#fx').style.visibility = 'hidden';
  const pixel = document.createElement('div');
  pixel.style.cssText = 'position:fixed;left:0;top:0;width:1px;height:1px;background:#000';
  document.body.append(pixel);
  let odd = false;
  const tick = () => {
    odd = !odd;
    pixel.style.background = odd ? '#010101' : '#000';
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};

async function measure(browser, server, pageName, still) {
  const context = await browser.newContext({ viewport: { width: 960, height: 600 }, deviceScaleFactor: 1 });
  const page = await context.newPage();
  await page.goto(server.url);
  await page.waitForFunction(() => window.__setup);
  await page.evaluate((name) => {
    window.__setup.show(name);
    if (name === 'progress') window.__setup.setPct(50, 'Binding the cards');
  }, pageName);
  await page.waitForTimeout(SETTLE_MS);
  if (still) await page.evaluate(stillPage);

  await browser.startTracing(page, { categories: ['viz'] });
  const cpuBefore = chromiumCpuSeconds();
  const started = performance.now();
  await page.waitForTimeout(SECONDS * 1000);
  const elapsed = (performance.now() - started) / 1000;
  const cpu = chromiumCpuSeconds() - cpuBefore;
  const trace = JSON.parse(await browser.stopTracing());
  await context.close();

  const draws = trace.traceEvents.filter((e) => e.name === 'Display::DrawAndSwap' && e.ph === 'X').map((e) => e.ts);
  const first = Math.min(...draws);
  const windows = Array.from({ length: Math.floor(elapsed) }, () => 0);
  for (const ts of draws) {
    const second = Math.floor((ts - first) / 1e6);
    if (second < windows.length) windows[second]++;
  }
  return { fps: median(windows), cpuPerFrame: (cpu * 1000) / Math.max(1, draws.length) };
}

const server = await startServer();
const browser = await launchChromium();
try {
  console.log(`motion without a GPU: 960 x 600, scale 1, ${SECONDS} s a page, median of one-second windows`);
  let met = true;
  for (const pageName of ['welcome', 'progress']) {
    const still = await measure(browser, server, pageName, true);
    const moving = await measure(browser, server, pageName, false);
    met &&= moving.fps >= TARGET_FPS;
    const ms = (value) => `${value.toFixed(1)} ms`;
    console.log(`  ${pageName.padEnd(8)} full motion ${String(moving.fps).padStart(3)} fps, ${ms(moving.cpuPerFrame)} CPU a frame` +
      ` | still page ${String(still.fps).padStart(3)} fps, ${ms(still.cpuPerFrame)} CPU a frame` +
      ` | ratio ${(moving.fps / still.fps).toFixed(2)}`);
  }
  console.log(`  target, at least ${TARGET_FPS} fps with full motion: ${met ? 'met' : 'NOT met'}`);
} finally {
  await browser.close();
  await server.close();
}
