#!/usr/bin/env node
// The browser build's budgets, measured side by side with the desktop build on this machine:
//
//   transfer     what a first visit downloads, gzip-compressed as a web host sends it (budget 12 MB)
//   first frame  navigation to the opening menu's first frame in headless Chromium, the files cached by
//                the service worker (budget 2 s), against `kitchen --exit-after-first-frame` (at most 3x)
//   frame time   MainMenu, KitchenRoom (panned by a finger) and OpenMarket at 844x390, against the desktop
//                window's (scene_frame_bench, at most 2x)
//
//   node bench/web/web_bench.js [--runs N]     (after tools/web --build-only and a release build)
//
// Each figure is the median of N runs (default 5). It prints the figures, it does not judge them.
'use strict';
const { spawn, execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const root = path.resolve(__dirname, '..', '..');
const puppeteer = require(path.join(root, 'tests', 'web', 'node_modules', 'puppeteer-core'));

const args = process.argv.slice(2);
const runs = args.includes('--runs') ? +args[args.indexOf('--runs') + 1] : 5;
const web = path.join(root, 'build', 'web');
const release = path.join(root, 'build', 'release');
const W = 844, H = 390;
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const mb = (n) => (n / 1e6).toFixed(2) + ' MB';

function transfer() {
  const sw = fs.readFileSync(path.join(web, 'sw.js'), 'utf8');
  const files = JSON.parse(sw.match(/var FILES = (\[[^\]]*\])/)[1].replace(/'/g, '"')).filter((f) => f !== './');
  files.push('sw.js');
  let raw = 0, gz = 0;
  for (const f of files) {
    const data = fs.readFileSync(path.join(web, f));
    raw += data.length;
    gz += zlib.gzipSync(data, { level: 6 }).length;
  }
  return { raw, gz, files: files.length };
}

function desktopFirstFrame() {
  return new Promise((resolve, reject) => {
    const env = Object.assign({}, process.env, { SDL_AUDIODRIVER: 'dummy' });
    if (!env.DISPLAY) env.SDL_VIDEODRIVER = 'offscreen';
    const t0 = process.hrtime.bigint();
    const p = spawn(path.join(release, 'kitchen'), ['--exit-after-first-frame', '--size', `${W}x${H}`,
                    '--settings', path.join(os.tmpdir(), 'kitchen-web-bench-settings.json')], { env });
    let out = '', done = false;
    p.stdout.on('data', (d) => {
      out += d;
      if (!done && out.includes('first frame shown')) { done = true; resolve(Number(process.hrtime.bigint() - t0) / 1e6); }
    });
    p.on('exit', () => { if (!done) reject(new Error('the desktop game showed no first frame')); });
  });
}

function desktopFrames() {
  const env = Object.assign({}, process.env, { KITCHEN_BENCH_SIZE: `${W}x${H}`, SDL_AUDIODRIVER: 'dummy' });
  if (!env.DISPLAY) env.SDL_VIDEODRIVER = 'offscreen';
  const out = execFileSync(path.join(release, 'bench', 'scene_frame_bench'),
                           ['--benchmark_format=json', `--benchmark_repetitions=${runs}`,
                            '--benchmark_report_aggregates_only=true'], { env, maxBuffer: 1 << 26 });
  const res = {};
  for (const b of JSON.parse(out).benchmarks)
    if (b.aggregate_name === 'median') res[b.run_name.split('/')[1]] = b.real_time;
  return res;
}

async function main() {
  const t = transfer();
  console.log(`transfer of a first visit: ${mb(t.gz)} gzip (${mb(t.raw)} as files, ${t.files} files)`);

  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'kitchen-web-bench-'));
  const server = spawn('python3', [path.join(root, 'web', 'serve.py'), '--dir', web, '--port', '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  const base = await new Promise((r) => server.stdout.on('data', (d) => { const m = String(d).match(/http:\S+/); if (m) r(m[0]); }));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, userDataDir: path.join(work, 'profile'),
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
  });
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: W, height: H, deviceScaleFactor: 1 });
    const first = async (url) => {
      await page.goto(url);
      await page.waitForFunction('window.kitchenFirstFrameAt', { timeout: 120000 });
      return page.evaluate(() => window.kitchenFirstFrameAt);
    };
    await first(base);  // the first visit: the service worker keeps the files
    await page.waitForFunction('navigator.serviceWorker.controller', { timeout: 120000 });
    const web = [], desk = [];
    for (let i = 0; i < runs; i++) {
      web.push(await first(base));
      desk.push(await desktopFirstFrame());
    }
    const wf = median(web), df = median(desk);
    console.log(`first frame, cached: browser ${wf.toFixed(0)} ms, desktop window ${df.toFixed(0)} ms, ` +
                `ratio ${(wf / df).toFixed(2)} (medians of ${runs}; browser runs ${web.map((x) => x.toFixed(0)).join(' ')})`);

    const dframes = desktopFrames();
    for (const [scene, pan] of [['MainMenu', false], ['KitchenRoom', true], ['OpenMarket', false]]) {
      const ms = [], own = [];
      // Even runs wait for each frame's drawing as the desktop figure does; odd ones time the frame's own
      // work (the drawing goes on in Chromium's GPU process).
      for (let r = 0; r < 2 * runs; r++) {
        await first(base + '?scene=' + scene);
        const frames = () => page.evaluate(() => Module._kitchen_web_frames());
        const at = await frames();
        await page.waitForFunction((n) => Module._kitchen_web_frames() >= n, { timeout: 120000 }, at + 90);
        await page.evaluate((sync) => Module._kitchen_web_measure(sync), r % 2 === 0 ? 1 : 0);
        const cdp = await page.createCDPSession();
        const x = W * 0.5, y = H * 0.15;
        if (pan) await cdp.send('Input.dispatchMouseEvent', { type: 'mousePressed', x, y, button: 'left', clickCount: 1 });
        const start = await frames();
        for (let i = 0; (await frames()) < start + 240; i++) {
          if (pan) await cdp.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x: x + W * 0.33 * Math.sin(i * 0.05), y, button: 'left' });
          else await new Promise((res) => setTimeout(res, 20));
        }
        if (pan) await cdp.send('Input.dispatchMouseEvent', { type: 'mouseReleased', x, y, button: 'left', clickCount: 1 });
        (r % 2 === 0 ? ms : own).push(await page.evaluate(() => Module._kitchen_web_measured_ms()));
        await cdp.detach();
      }
      const wm = median(ms), dm = dframes[scene];
      console.log(`frame time ${scene}${pan ? ' (panning)' : ''} at ${W}x${H}: browser ${wm.toFixed(2)} ms, desktop window ` +
                  `${dm.toFixed(2)} ms, ratio ${(wm / dm).toFixed(2)}; the browser frame's own work without waiting ` +
                  `for the drawing ${median(own).toFixed(2)} ms`);
    }
  } finally {
    await browser.close();
    server.kill();
  }
}
main().catch((e) => { console.error(e); process.exit(1); });
