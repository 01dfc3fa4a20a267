#!/usr/bin/env node
// The browser build played in Debian's headless Chromium over the DevTools protocol, with touch events as
// a phone gives them: the first frame shows the menu, the privacy notice, the settings, the first steps
// of chain 1, a drag in the kitchen room with a second finger down, a reload that keeps what was set, a
// reload without the network, the promoted apps from tools/icon_server.py and the same with it answering
// 404; then the first frame at a 20:9 phone and a 4:3 tablet.
//
//   node tests/web/browser_test.js BUILD_WEB_DIR [--shots DIR]
//
// Waits are for states of the game (a scene, an object becoming active), never for a length of time, so a
// slow machine only makes it take longer; each wait has a generous bound that fails the test.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const http = require('http');
const puppeteer = require('puppeteer-core');

const root = path.resolve(__dirname, '..', '..');
const args = process.argv.slice(2);
const webDir = path.resolve(args[0] || path.join(root, 'build', 'web'));
const shotsAt = args.indexOf('--shots');
const shotsDir = shotsAt >= 0 ? path.resolve(args[shotsAt + 1]) : path.join(webDir, '..', 'web-test');
const WAIT_MS = 90000;  // the bound of any one wait: far above what it takes, so only a fault reaches it

const PHONE = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };
const SHAPES = [
  { name: 'phone', file: 'Web_phone.png', viewport: PHONE },
  { name: '20:9 phone', file: 'Web_20x9.png',
    viewport: { width: 800, height: 360, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true } },
  { name: '4:3 tablet', file: 'Web_4x3.png',
    viewport: { width: 1024, height: 768, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true } },
];

let failures = 0;
function check(ok, what) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
  if (!ok) failures++;
  return ok;
}
function fatal(what) {
  check(false, what);
  throw new Error(what);
}

// ---- processes ----
const children = [];
function startProcess(cmd, argv, readyPattern) {
  return new Promise((resolve, reject) => {
    const p = spawn(cmd, argv, { stdio: ['ignore', 'pipe', 'pipe'] });
    children.push(p);
    let out = '';
    const onData = (d) => {
      out += d;
      const m = out.match(readyPattern);
      if (m) resolve(m);
    };
    p.stdout.on('data', onData);
    p.stderr.on('data', onData);
    p.on('exit', (code) => reject(new Error(`${cmd} ${argv.join(' ')} ended (${code}): ${out}`)));
  });
}
function get(url) {
  return new Promise((resolve, reject) => {
    http.get(url, (r) => {
      let body = '';
      r.on('data', (d) => (body += d));
      r.on('end', () => resolve({ status: r.statusCode, body }));
    }).on('error', reject);
  });
}

// ---- pictures: enough of PNG to read back Chromium's screenshots ----
function decodePng(buf) {
  let pos = 8, width = 0, height = 0, colorType = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos), type = buf.toString('ascii', pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0); height = data.readUInt32BE(4); colorType = data[9];
      if (data[8] !== 8 || data[12] !== 0) throw new Error('unexpected PNG format');
    } else if (type === 'IDAT') idat.push(data);
    pos += 12 + len;
  }
  const bpp = colorType === 6 ? 4 : 3, stride = width * bpp;
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const px = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const f = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= bpp ? px[y * stride + x - bpp] : 0, b = y > 0 ? px[(y - 1) * stride + x] : 0;
      const c = x >= bpp && y > 0 ? px[(y - 1) * stride + x - bpp] : 0;
      let v = line[x];
      if (f === 1) v += a;
      else if (f === 2) v += b;
      else if (f === 3) v += (a + b) >> 1;
      else if (f === 4) { const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c; }
      px[y * stride + x] = v & 255;
    }
  }
  return { width, height, at: (x, y) => { const i = y * stride + x * bpp; return [px[i], px[i + 1], px[i + 2]]; } };
}

// ---- the game, seen from the page ----
async function locate(page, name) {
  return JSON.parse(await page.evaluate((n) => {
    if (!window.Module || !Module._kitchen_web_locate) return '{}';
    return UTF8ToString(Module.ccall('kitchen_web_locate', 'number', ['string'], [n]));
  }, name || ''));
}
async function settings(page) {
  return JSON.parse(await page.evaluate(() => UTF8ToString(Module.ccall('kitchen_web_settings', 'number', [], []))));
}
async function waitFor(page, what, test) {
  const until = Date.now() + WAIT_MS;
  for (;;) {
    const v = await test();
    if (v) return v;
    if (Date.now() > until && page) await page.screenshot({ path: path.join(shotsDir, 'failure.png') }).catch(() => {});
    if (Date.now() > until) fatal('timed out waiting for ' + what + (page ? ' (scene ' + (await locate(page, '')).scene + ')' : ''));
    await new Promise((r) => setTimeout(r, 100));
  }
}
const waitScene = (page, scene) =>
  waitFor(page, 'scene ' + scene, async () => (await locate(page, '')).scene === scene);
const waitActive = (page, name, active = true) =>
  waitFor(page, name + (active ? ' active' : ' inactive'), async () => {
    const o = await locate(page, name);
    return o.found && o.active === active ? o : null;
  });
// Frames keep coming: the game is not stuck (counted, not timed).
async function waitFrames(page, n) {
  const start = (await locate(page, '')).frames;
  await waitFor(page, n + ' more frames', async () => (await locate(page, '')).frames >= start + n);
}

async function touch(cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id, radiusX: 4, radiusY: 4, force: 1 })) });
}
// An object that has come to rest (buttons slide and pop in).
async function waitStill(page, name) {
  return waitFor(page, name + ' at rest', async () => {
    const a = await locate(page, name);
    if (!a.found || !a.active) return null;
    await waitFrames(page, 6);
    const b = await locate(page, name);
    return b.found && b.active && Math.abs(a.x - b.x) < 0.5 && Math.abs(a.y - b.y) < 0.5 ? b : null;
  });
}
async function tap(page, cdp, name) {
  const o = await waitStill(page, name);
  if (process.env.KITCHEN_WEB_TEST_VERBOSE) console.log('tap', name, JSON.stringify(o));
  await touch(cdp, 'touchStart', [{ x: o.x, y: o.y, id: 1 }]);
  await waitFrames(page, 2);
  await touch(cdp, 'touchEnd', []);
  await waitFrames(page, 2);
}

async function openPage(browser, viewport, url, errors) {
  const page = await browser.newPage();
  // Two lines of the browser's own are no errors of the game: one for each request the test makes fail
  // (offline, the server's 404s), and the intervention headless Chromium reports for a touch that starts
  // while it changes the emulated phone's viewport after going full screen (the touch still reaches the
  // game: the taps that follow are checked by what they do).
  const browserOwn = [/^Failed to load resource/, /^Ignored attempt to cancel a touchstart event with cancelable=false/];
  page.on('console', (m) => {
    if (process.env.KITCHEN_WEB_TEST_VERBOSE) console.log('console', m.type(), m.text());
    if (m.type() === 'error' && !browserOwn.some((r) => r.test(m.text()))) errors.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.emulate({ viewport, userAgent: (await browser.userAgent()).replace('Headless', '') + ' Mobile' });
  const cdp = await page.createCDPSession();
  await page.goto(url);
  await waitFor(page, 'the first frame', () => page.evaluate(() => !!window.kitchenFirstFrameAt));
  return { page, cdp };
}

async function reload(page) {
  await page.reload();
  await waitFor(page, 'the first frame after the reload', () => page.evaluate(() => !!window.kitchenFirstFrameAt));
}

// The opening menu's first frame: its bright sky and, once it has slid in, the green play button.
async function checkMenuPixels(page, shape) {
  const play = await waitActive(page, 'PlayBtn');
  await waitFrames(page, 90);  // the button slides in
  const at = await locate(page, 'PlayBtn');
  const png = decodePng(await page.screenshot({ type: 'png' }));
  const dpr = shape.viewport.deviceScaleFactor;
  check(png.width === Math.round(shape.viewport.width * dpr), `${shape.name}: the canvas has the device's pixels (${png.width} wide)`);
  // Around its centre, clear of the white triangle in the middle (the button is about 250 pixels across
  // on the 1920x1080 design, which is fitted whole into the page).
  const scale = Math.min(shape.viewport.width / 1920, shape.viewport.height / 1080) * 85;
  const seen = [[-0.7, 0], [0, 0.7], [0.7, 0.45], [0, -0.7]].map(([dx, dy]) =>
    png.at(Math.round((at.x + dx * scale) * dpr), Math.round((at.y + dy * scale) * dpr)));
  const green = seen.filter(([r, g, b]) => g > 150 && g > r + 40 && g > b + 40).length;
  check(green >= 3, `${shape.name}: the play button is green where the game says (${JSON.stringify(seen)})`);
  const [sr, sg, sb] = png.at(Math.round(png.width * 0.1), Math.round(png.height * 0.35));
  check(sr > 200 && sg > 120 && sb < 140, `${shape.name}: the sky behind it is bright orange (${sr},${sg},${sb})`);
  return play;
}

async function main() {
  if (!fs.existsSync(path.join(webDir, 'kitchen.wasm'))) fatal('no browser build in ' + webDir + ' (tools/web --build-only)');
  fs.mkdirSync(shotsDir, { recursive: true });
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'kitchen-web-test-'));
  const portFile = path.join(work, 'icon-port');
  const iconServer = spawn('python3', [path.join(root, 'tools', 'icon_server.py'), '--port', '0', '--port-file', portFile],
                           { stdio: 'ignore' });
  children.push(iconServer);
  await waitFor(null, 'the icon server', () => fs.existsSync(portFile) && fs.readFileSync(portFile, 'utf8').trim());
  const iconBase = 'http://127.0.0.1:' + fs.readFileSync(portFile, 'utf8').trim();
  const [, base] = await startProcess('python3', [path.join(root, 'web', 'serve.py'), '--dir', webDir, '--port', '0',
                                                  '--icon-server', iconBase], /(http:\/\/127\.0\.0\.1:\d+\/)/);
  // The seed the headless playthroughs use, so that the burgers fly the same way at every run.
  const url = base + '?icon-server=' + encodeURIComponent(base + 'apps/list.json') + '&seed=1';

  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: path.join(work, 'profile'),
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
           '--autoplay-policy=user-gesture-required', '--disable-background-timer-throttling',
           '--disable-renderer-backgrounding', '--disable-backgrounding-occluded-windows'],
  });
  try {
    // ---- a phone in landscape ----
    const errors = [];
    const shape = SHAPES[0];
    const { page, cdp } = await openPage(browser, shape.viewport, url, errors);
    check((await locate(page, '')).scene === 'OpeningMenu', 'the first scene is the opening menu');
    await checkMenuPixels(page, shape);
    await page.screenshot({ path: path.join(shotsDir, shape.file), clip: { x: 0, y: 0, width: shape.viewport.width,
                            height: shape.viewport.height, scale: 1 / shape.viewport.deviceScaleFactor } });
    check(errors.length === 0, 'no errors in the console at the first frame ' + errors.join(' | '));

    await tap(page, cdp, 'PlayBtn');
    // The first tap takes a phone to full screen; touches during that change the browser handles itself.
    await waitFor(page, 'full screen', () => page.evaluate(() => window.kitchenFullscreenSettled));
    check(await page.evaluate(() => !!document.fullscreenElement), 'the first tap takes the phone to full screen');
    await waitScene(page, 'MainMenu');
    await waitActive(page, 'PrivacyPanel');
    await tap(page, cdp, 'OkButton');
    await waitActive(page, 'PrivacyPanel', false);
    check((await settings(page)).Privacy === 1, 'confirming the privacy notice sets "Privacy"');

    // The promoted apps come over the page's own origin from the development icon server.
    await waitActive(page, 'IconSlot1Frame');
    const stats = JSON.parse((await get(iconBase + '/stats')).body);
    check(stats.list > 0 && Object.keys(stats.pictures).length > 0, 'the icon server was asked for its list and pictures');

    // A setting switched in the settings panel.
    await tap(page, cdp, 'SettingOpenButton');
    await waitActive(page, 'SettingPanelPopup');
    await tap(page, cdp, 'VolumeButton');
    check((await settings(page)).Volume === 0, 'the volume button switches "Volume" off');
    // Hidden (another tab, a locked phone), the game rests: the page's own animation frames go on, the
    // game's do not; shown again, it goes on.
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { value: h, configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    const pageFrames = (n) => page.evaluate((count) => new Promise((done) => {
      const step = () => (--count > 0 ? requestAnimationFrame(step) : done());
      requestAnimationFrame(step);
    }), n);
    await setHidden(true);
    const restAt = (await locate(page, '')).frames;
    await pageFrames(30);
    check((await locate(page, '')).frames === restAt, 'a hidden page shows no game frames');
    await setHidden(false);
    await waitFrames(page, 5);
    await tap(page, cdp, 'HomeButton');
    await waitScene(page, 'LoadingMenu');
    await waitScene(page, 'MainMenu');

    // Chain 1: the selection screen, then burger cutting, with the knife taken to where the hint points.
    await tap(page, cdp, 'PlayButton');
    await waitScene(page, 'SelectionScene');
    const ad = await locate(page, 'HouseInterstitialClose');
    if (ad.found && ad.active) await tap(page, cdp, 'HouseInterstitialClose');
    await tap(page, cdp, 'Part1');
    await waitScene(page, 'BugerCutting');
    await waitActive(page, 'NormalBurger(Clone)');
    const knife = await waitFor(page, 'the knife in place', async () => {
      const k = await locate(page, 'knife');
      await waitFrames(page, 10);
      const again = await locate(page, 'knife');
      return k.found && Math.abs(k.x - again.x) < 0.5 && Math.abs(k.y - again.y) < 0.5 ? again : null;
    });
    await touch(cdp, 'touchStart', [{ x: knife.x, y: knife.y, id: 1 }]);
    await waitActive(page, 'Blade');
    // The burger floats up to its place; the knife goes there with the finger.
    const burger = await waitFor(page, 'the burger in place', async () => {
      const a = await locate(page, 'NormalBurger(Clone)');
      await waitFrames(page, 10);
      const b = await locate(page, 'NormalBurger(Clone)');
      return a.found && Math.abs(a.x - b.x) < 0.5 && Math.abs(a.y - b.y) < 0.5 ? b : null;
    });
    const finger = { x: knife.x, y: knife.y, id: 1 };
    const steps = 12;
    for (let i = 1; i <= steps; i++) {
      finger.x = knife.x + (burger.x - knife.x) * i / steps;
      finger.y = knife.y + (burger.y - knife.y) * i / steps;
      await touch(cdp, 'touchMove', [finger]);
      await waitFrames(page, 1);
    }
    const held = await locate(page, 'knife');
    check(Math.hypot(held.x - knife.x, held.y - knife.y) > 50, 'the knife follows the finger to the burger');
    const counted = (await locate(page, 'BurgerCutText')).text;
    // Held there, the knife is stroked across the burger, the way the swipe hint goes (left to right).
    for (let i = 1; i <= 8; i++) {
      finger.x += 5;
      await touch(cdp, 'touchMove', [finger]);
      await waitFrames(page, 1);
    }
    // The counter's badge says how many burgers were cut: one more once the stroke cut it.
    await waitFor(page, 'the burger cut', async () => (await locate(page, 'BurgerCutText')).text !== counted || null);
    check((await locate(page, 'BurgerCutText')).text === String(+counted + 1),
          `the stroke along the hint cuts the burger (the counter went from ${counted} to ${(await locate(page, 'BurgerCutText')).text})`);
    const after = await locate(page, 'knife');
    check(Math.hypot(after.x - finger.x, after.y - finger.y) < Math.hypot(held.x - knife.x, held.y - knife.y),
          'the knife keeps to the finger through the stroke');
    await touch(cdp, 'touchEnd', []);
    await waitActive(page, 'Blade', false);
    check(errors.length === 0, 'no errors in the console while playing ' + errors.join(' | '));

    // ---- reload: the notice stays confirmed and the volume off ----
    await reload(page);
    let kept = await settings(page);
    check(kept.Privacy === 1 && kept.Volume === 0, 'a reload keeps the privacy consent and the volume ' + JSON.stringify(kept));
    check(Object.keys(kept).length > 2, 'a reload keeps the progress the game recorded');

    // ---- the kitchen room: one finger drags an item while a second one touches elsewhere ----
    await page.goto(url + '&scene=KitchenRoom');
    await waitFor(page, 'the kitchen room', () => page.evaluate(() => !!window.kitchenFirstFrameAt));
    await waitScene(page, 'KitchenRoom');
    await waitFrames(page, 30);
    let item = null;
    for (const name of ['Apple', 'Banana', 'Bread', 'Tomato', 'Cup', 'Plate']) {
      const o = await locate(page, name);
      if (o.found && o.active && o.x > 40 && o.x < shape.viewport.width - 200 && o.y > 40 && o.y < shape.viewport.height - 80) {
        item = Object.assign({ name }, o);
        break;
      }
    }
    if (check(!!item, 'an item of the kitchen room is in view')) {
      const f1 = { x: item.x, y: item.y, id: 1 };
      await touch(cdp, 'touchStart', [f1]);
      await waitFrames(page, 3);
      for (let i = 0; i < 3; i++) {
        f1.x += 10; f1.y -= 7;
        await touch(cdp, 'touchMove', [f1]);
        await waitFrames(page, 1);
      }
      await waitFrames(page, 3);
      const alone = await locate(page, item.name);
      if (process.env.KITCHEN_WEB_TEST_VERBOSE) console.log('item', JSON.stringify(item), 'one finger', JSON.stringify(alone), f1);
      const f2 = { x: shape.viewport.width - 60, y: 60, id: 2 };
      await touch(cdp, 'touchStart', [f1, f2]);
      await waitFrames(page, 3);
      for (let i = 0; i < 10; i++) {
        f1.x += 10; f1.y -= 4; f2.x -= 8;
        await touch(cdp, 'touchMove', [f1, f2]);
        await waitFrames(page, 1);
      }
      await touch(cdp, 'touchMove', [f1]);  // the second finger lifts first
      await waitFrames(page, 3);
      f1.x += 20;
      await touch(cdp, 'touchMove', [f1]);
      await waitFrames(page, 3);
      const during = await locate(page, item.name);
      check(Math.hypot(during.x - f1.x, during.y - f1.y) < 60,
            `the ${item.name} stays under the first finger with a second finger down (${Math.round(during.x)},${Math.round(during.y)} vs ${f1.x},${f1.y})`);
      await touch(cdp, 'touchEnd', []);
      await waitFrames(page, 10);
    }

    // ---- offline: the service worker has the game ----
    await waitFor(page, 'the service worker', () => page.evaluate(() => !!navigator.serviceWorker.controller));
    await page.setOfflineMode(true);
    await page.goto(url);
    await waitFor(page, 'the first frame offline', () => page.evaluate(() => !!window.kitchenFirstFrameAt));
    await tap(page, cdp, 'PlayBtn');
    await waitScene(page, 'MainMenu');
    kept = await settings(page);
    check(kept.Privacy === 1 && kept.Volume === 0, 'offline, the game starts and keeps its settings');
    await page.setOfflineMode(false);

    // ---- the icon server answering 404: no icons, nothing breaks ----
    const listsBefore = JSON.parse((await get(iconBase + '/stats')).body).list;
    await get(iconBase + '/mode?set=404');
    await reload(page);
    await tap(page, cdp, 'PlayBtn');
    await waitFor(page, 'full screen', () => page.evaluate(() => window.kitchenFullscreenSettled));
    await waitScene(page, 'MainMenu');
    await waitFor(page, 'the list asked for with the server answering 404', async () =>
      JSON.parse((await get(iconBase + '/stats')).body).list > listsBefore);
    await waitFrames(page, 120);
    const slot = await locate(page, 'IconSlot1Frame');
    check(!slot.active, 'with the server answering 404 no icon shows');
    await tap(page, cdp, 'SettingOpenButton');
    await waitActive(page, 'SettingPanelPopup');
    check(errors.length === 0, 'no errors in the console with the server answering 404 ' + errors.join(' | '));
    await page.close();

    // ---- the other shapes: the first frame, and a picture for the gallery ----
    for (const s of SHAPES.slice(1)) {
      const errs = [];
      const { page: p } = await openPage(browser, s.viewport, url, errs);
      await checkMenuPixels(p, s);
      await p.screenshot({ path: path.join(shotsDir, s.file), clip: { x: 0, y: 0, width: s.viewport.width,
                           height: s.viewport.height, scale: 1 / s.viewport.deviceScaleFactor } });
      check(errs.length === 0, `${s.name}: no errors in the console ` + errs.join(' | '));
      await p.close();
    }

    // ---- a browser that keeps nothing (no IndexedDB): the game plays on with its settings in memory ----
    {
      const errs = [];
      const p = await browser.newPage();
      await p.evaluateOnNewDocument(() => Object.defineProperty(window, 'indexedDB', { value: undefined }));
      p.on('pageerror', (e) => errs.push(String(e)));
      await p.emulate({ viewport: PHONE, userAgent: '' });
      const c = await p.createCDPSession();
      await p.goto(url);
      await waitFor(p, 'the first frame without storage', () => p.evaluate(() => !!window.kitchenFirstFrameAt));
      await tap(p, c, 'PlayBtn');
      await waitScene(p, 'MainMenu');
      check((await locate(p, 'PrivacyPanel')).active, 'without storage the game plays, from a first run');
      check(errs.length === 0, 'without storage nothing breaks ' + errs.join(' | '));
      await p.close();
    }

    // ---- portrait: the turn-your-phone picture ----
    {
      const errs = [];
      const { page: p } = await openPage(browser, { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true,
                                                    hasTouch: true, isLandscape: false }, url, errs);
      check(await p.evaluate(() => document.getElementById('turn').classList.contains('shown')),
            'held upright, the phone shows the turn-your-phone picture');
      await p.close();
    }
  } finally {
    await browser.close();
  }
}

main().catch((e) => { if (!failures) console.log('FAIL ' + e.stack); failures++; }).finally(() => {
  for (const c of children) c.kill();
  console.log(failures ? `${failures} check(s) failed` : 'every check passed');
  process.exit(failures ? 1 : 0);
});
