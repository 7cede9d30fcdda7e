// Serving the pages and starting Chromium, shared by the page tests and the particle
// benchmark (bench/particles.mjs).
import { execFileSync } from 'node:child_process';
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

export const REPO = fileURLToPath(new URL('../../', import.meta.url));

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.txt': 'text/plain; charset=utf-8',
  '.json': 'application/json',
  '.woff2': 'font/woff2',
  '.webp': 'image/webp',
};

// The pseudo-language catalogue, made from English as the installer's build makes it.
export function pseudoCatalogue() {
  return execFileSync('python3', [join(REPO, 'tools/generators/i18n/make_texts.py'),
    '--catalogues', join(REPO, 'setup-ui/lang'), '--pseudo', '-']);
}

// Serves the repository root read-only: setup-ui/ is the page, its parent holds LICENSE.txt,
// which the preview stub reads as ../LICENSE.txt. The pseudo-language's catalogue, which the
// installer's build makes, is made here too.
export function startServer() {
  const pseudo = pseudoCatalogue();
  const server = createServer(async (req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname));
    if (path === '/setup-ui/lang/qps-ploc.json') {
      res.writeHead(200, { 'content-type': TYPES['.json'] }).end(pseudo);
      return;
    }
    const file = join(REPO, path);
    if (!file.startsWith(REPO) || path.split(sep).includes('..')) {
      res.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      res.writeHead(200, { 'content-type': TYPES[extname(file)] || 'application/octet-stream' });
      res.end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({
        url: `http://127.0.0.1:${server.address().port}/setup-ui/index.html`,
        close: () => new Promise((done) => server.close(done)),
      });
    });
  });
}

// scrollbars: draw scroll bars as the web view does (headless Chromium hides them unless
// told otherwise).
export function launchChromium({ scrollbars = false } = {}) {
  return chromium.launch({
    executablePath: '/usr/bin/chromium',
    ignoreDefaultArgs: scrollbars ? ['--hide-scrollbars'] : [],
    args: [
      '--no-sandbox', '--disable-gpu', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--no-first-run',
    ],
  });
}
