// The browser build played in a real browser, as a phone: Chromium driven by playwright-core, the site served
// on loopback by this script. Every case also fails on any console error or uncaught exception of the page.
//   node web/tests/browser-test.mjs SITE_FOLDER [CASE...]     (PLAYWRIGHT_CORE names the module's folder)
import { createRequire } from "module";
import fs from "fs";
import http from "http";
import path from "path";
import { execFileSync } from "child_process";

const require = createRequire(import.meta.url);
const { chromium } = require(process.env.PLAYWRIGHT_CORE || "playwright-core");

const site = path.resolve(process.argv[2] || "build-web/site");
const only = process.argv.slice(3);
const types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".svg": "image/svg+xml", ".json": "application/json" };

// Remote settings answers the cases ask for, on the page's own origin.
const answers = {
  "/settings/good.json": '{"AD_Type": "orvoads", "AD_InterRate": 3}',
  "/settings/bad.json": '{"AD_Type": "orvoads", "AD_InterRate": "three"}',
};

function serve() {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, "http://x");
    if (answers[url.pathname] !== undefined) {
      res.writeHead(200, { "Content-Type": "application/json" });
      return res.end(answers[url.pathname]);
    }
    const file = path.join(site, path.normalize(url.pathname === "/" ? "/index.html" : url.pathname));
    if (!file.startsWith(site + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      return res.end();
    }
    res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

function findChromium() {
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`]).toString().trim();
    } catch (e) {}
  }
  throw new Error("no chromium on PATH");
}

const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

class Page {
  constructor(browser, base, problems) {
    this.browser = browser;
    this.base = base;
    this.problems = problems;
  }
  async open(query, device = phone) {
    this.context = this.context || (await this.browser.newContext(device));
    this.page = await this.context.newPage();
    this.messages = [];
    this.page.on("console", (m) => this.messages.push(m.text()));
    this.page.on("console", (m) => { if (m.type() === "error") this.problems.push("console error: " + m.text()); });
    this.page.on("pageerror", (e) => this.problems.push("uncaught: " + e.message));
    await this.load(query);
    return this;
  }
  async load(query) {
    await this.page.goto(this.base + (query || ""));
    await this.page.waitForFunction(() => window.stationDash, null, { timeout: 30000 });
    await this.page.evaluate(() => window.stationDash.ready);
    const ended = await this.page.evaluate(() => window.stationDash.ended());
    if (ended !== null) throw new Error("the game ended at once with status " + ended);
  }
  async report() { return JSON.parse(await this.page.evaluate(() => window.stationDash.report())); }
  // Polls the report until `test` holds, for at most `seconds` of real time (the page runs at its own speed).
  async until(what, test, seconds = 60) {
    const end = Date.now() + seconds * 1000;
    let r;
    while (Date.now() < end) {
      r = await this.report();
      if (test(r)) return r;
      await this.page.waitForTimeout(250);
    }
    throw new Error(`${what}: not after ${seconds} s (last report: frames ${r && r.frames}, scene ${r && r.scene}, status ${r && r.status})`);
  }
  async nextFrame() {
    const frames = (await this.report()).frames;
    await this.page.waitForFunction((n) => JSON.parse(window.stationDash.report()).frames > n, frames, { polling: 30, timeout: 10000 });
  }
  // A real finger on the touch screen, moved over several frames however slowly the page draws them.
  async swipe(dx, dy) {
    const cdp = await this.context.newCDPSession(this.page);
    const x = 195, y = 560;
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x, y }] });
    for (let i = 1; i <= 4; ++i) {
      await this.nextFrame();
      await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [{ x: x + (dx * i) / 4, y: y + (dy * i) / 4 }] });
    }
    await this.nextFrame();
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    await cdp.detach();
  }
  // How many distinct colours the page shows in a rectangle of CSS pixels: a blank or one-colour canvas has few.
  async colours(clip) {
    const png = (await this.page.screenshot({ clip })).toString("base64");
    return this.page.evaluate(async (data) => {
      const img = new Image();
      img.src = "data:image/png;base64," + data;
      await img.decode();
      const c = document.createElement("canvas");
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext("2d");
      g.drawImage(img, 0, 0);
      const px = g.getImageData(0, 0, c.width, c.height).data;
      const seen = new Set();
      for (let i = 0; i < px.length; i += 4 * 7) seen.add((px[i] >> 3) << 10 | (px[i + 1] >> 3) << 5 | (px[i + 2] >> 3));
      return seen.size;
    }, png);
  }
  async screenshotOf(clip) { return this.page.screenshot({ clip }); }
  async close() { if (this.context) await this.context.close(); }
}

const startButtonArea = { x: 40, y: 540, width: 310, height: 80 };

const cases = {
  async "the title in Japanese and in English"(open) {
    const shots = {};
    for (const lang of ["ja", "en"]) {
      const p = await open(`?lang=${lang}`);
      const r = await p.until("the title", (r) => r.scene === "TitleScene" && r.frames > 10, 30);
      if (r.access.effectiveLanguage !== lang) throw new Error(`language ${r.access.effectiveLanguage}, not ${lang}`);
      const n = await p.colours({ x: 0, y: 0, width: 390, height: 844 });
      if (n < 40) throw new Error(`the ${lang} title shows ${n} colours: not drawn`);
      shots[lang] = await p.screenshotOf(startButtonArea);
      await p.close();
    }
    if (shots.ja.equals(shots.en)) throw new Error("the start button reads the same in both languages");
  },

  async "without WebGL2, or without its files, the page says so"(open, browser, base) {
    const cases = [
      ["no WebGL2", (ctx) => ctx.addInitScript(() => {
        const get = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (kind, ...rest) { return kind === "webgl2" ? null : get.call(this, kind, ...rest); };
      }), /WebGL 2/],
      ["no wasm", (ctx) => ctx.route("**/station-dash.wasm", (route) => route.fulfill({ status: 404, body: "" })), /could not/],
      ["no script", (ctx) => ctx.route("**/station-dash.js", (route) => route.abort()), /could not be loaded/],
    ];
    for (const [what, breakIt, expected] of cases) {
      const ctx = await browser.newContext(phone);
      try {
        await breakIt(ctx);
        const page = await ctx.newPage();
        await page.goto(base);
        await page.waitForFunction(() => document.getElementById("cover").classList.contains("failed"), null, { timeout: 30000 })
          .catch(() => { throw new Error(`${what}: no message`); });
        const text = await page.textContent("#message");
        if (!expected.test(text) || !(await page.isVisible("#message"))) throw new Error(`${what}: the page says "${text}"`);
      } finally {
        await ctx.close();
      }
    }
  },

  async "turning the phone keeps the portrait frame between bars, at the device's pixels"(open) {
    const p = await open("?lang=en");
    await p.until("the title", (r) => r.scene === "TitleScene" && r.frames > 5, 30);
    await p.page.setViewportSize({ width: 844, height: 390 });
    await p.page.waitForFunction(() => canvas.width === 844 * 3 && canvas.height === 390 * 3, null, { timeout: 10000 });
    const frames = (await p.report()).frames;
    await p.until("frames after the turn", (r) => r.frames > frames + 3, 20);
    const page = await p.page.evaluate(() => [document.documentElement.scrollWidth, document.documentElement.scrollHeight]);
    if (page[0] > 844 || page[1] > 390) throw new Error(`the page scrolls: ${page}`);
    const bar = await p.colours({ x: 0, y: 0, width: 200, height: 390 });
    const game = await p.colours({ x: 322, y: 0, width: 200, height: 390 });
    if (bar > 3 || game < 40) throw new Error(`${bar} colours on the bar, ${game} in the game`);
  },

  async "a tap on StartButton starts a run that touch swipes steer"(open) {
    const p = await open("?lang=en&kill-mode=none&seed=5");
    await p.until("the title", (r) => r.scene === "TitleScene" && r.frames > 5, 30);
    if (!(await p.page.evaluate(() => window.stationDash.tapOn("StartButton")))) throw new Error("tapOn refused");
    const running = await p.until("the run", (r) => r.scene === "MainScene" && r.status === 1, 60);
    // A jump needs the ground under the runner (it may still be settling when the run starts).
    await p.until("the runner on the ground", (r) => typeof r.height === "number" && Math.abs(r.height) < 0.05, 20);
    await p.swipe(0, -150);
    await p.until("a jump", (r) => r.jumps > running.jumps, 10);
    await p.until("the landing", (r) => typeof r.height === "number" && Math.abs(r.height) < 0.05, 20);
    const lane = (await p.report()).lane;
    await p.swipe(lane > 0 ? -120 : 120, 0);
    await p.until("a lane change", (r) => r.lane !== lane, 10);
    await p.close();
  },

  async "the browser's back closes the panel in front, then pauses a run"(open) {
    const p = await open("?lang=en&kill-mode=none");
    await p.until("the title", (r) => r.scene === "TitleScene" && r.frames > 5, 30);
    await p.page.touchscreen.tap(195, 200);  // a first touch, on the sky
    for (const [name, panel] of [["SettingsButton", "settings"], ["AccessibilityButton", "access"]]) {
      if (!(await p.page.evaluate((n) => window.stationDash.tapOn(n), name))) throw new Error(`tapOn ${name} refused`);
      await p.until(`the ${panel} panel`, (r) => r.panel === panel, 10);
    }
    await p.page.goBack();
    await p.until("back on the settings", (r) => r.panel === "settings", 10);
    await p.page.goBack();
    await p.until("back on the menu", (r) => r.panel === "menu", 10);
    if (!(await p.page.evaluate(() => window.stationDash.tapOn("StartButton")))) throw new Error("tapOn refused");
    await p.until("the run", (r) => r.scene === "MainScene" && r.status === 1, 60);
    await p.page.goBack();
    await p.until("the pause", (r) => r.status === 2, 10);
    if (!p.page.url().startsWith(p.base)) throw new Error(`the page left for ${p.page.url()}`);
    await p.close();
  },

  async "an autoplayed run collects coins, reaches a station and keeps them over a reload"(open) {
    // Frames of real time (not --fixed-step), so the station comes after the same seconds however slowly the
    // CPU rasterizer draws; one device pixel per CSS pixel keeps those frames from being fewer still.
    const device = { ...phone, deviceScaleFactor: 1 };
    const p = await open("?scene=MainScene&autoplay&seed=3&kill-mode=none&lang=en", device);
    const r = await p.until("a station", (r) => r.stationsReached >= 1 && r.runCoins > 0, 240);
    const coins = r.coins;
    await p.page.waitForFunction(() => window.stationDash.storedSaves() > 1 && !window.stationDash.storing(), null, { timeout: 20000 });
    await p.load("?lang=en");
    const title = await p.until("the title", (r) => r.scene === "TitleScene", 30);
    if (title.coins !== coins) throw new Error(`after the reload the saved coins are ${title.coins}, not ${coins}`);

    // Once more, with the tab closed while the save of going to the background is being stored: the
    // reopened page finds the last complete save, not a damaged one.
    await p.page.evaluate(() => {
      Object.defineProperty(document, "visibilityState", { value: "hidden", configurable: true });
      document.dispatchEvent(new Event("visibilitychange"));
    });
    await p.page.close({ runBeforeUnload: false });
    await p.open("?lang=en", device);
    const again = await p.until("the title", (r) => r.scene === "TitleScene", 30);
    if (p.messages.some((m) => /unreadable/.test(m))) throw new Error("the stored save was damaged");
    if (again.coins !== coins) throw new Error(`after closing mid-store the saved coins are ${again.coins}, not ${coins}`);
  },

  async "the page going hidden pauses the run and saves"(open) {
    const p = await open("?scene=MainScene&kill-mode=none&lang=en", { ...phone, deviceScaleFactor: 1 });
    await p.until("the run", (r) => r.status === 1, 60);
    const stored = await p.page.evaluate(() => window.stationDash.storedSaves());
    await p.page.evaluate(() => {
      Object.defineProperty(document, "visibilityState", { value: "hidden", configurable: true });
      document.dispatchEvent(new Event("visibilitychange"));
    });
    const r = await p.report();
    if (r.status !== 2) throw new Error(`status ${r.status} once hidden, not paused (2)`);
    await p.page.waitForFunction((n) => window.stationDash.storedSaves() > n, stored, { timeout: 20000 });
    await p.close();
  },

  async "a bad remote-settings answer keeps the built-in settings"(open) {
    const good = await open("?remote-config=/settings/good.json&lang=en");
    await good.until("the good answer", (r) => r.remoteOrigin === 2 && r.adType === "orvoads", 30);
    await good.close();
    // With --verbose the game logs why it refused the answer: then nothing else can come.
    const bad = await open("?remote-config=/settings/bad.json&lang=en&verbose");
    const end = Date.now() + 30000;
    while (!bad.messages.some((m) => /Remote settings: .*bad\.json/.test(m))) {
      if (Date.now() > end) throw new Error("the bad answer was never refused");
      await bad.page.waitForTimeout(200);
    }
    const r = await bad.report();
    if (r.remoteOrigin !== 0 || r.adType !== "admob") throw new Error(`origin ${r.remoteOrigin}, ad type ${r.adType}`);
    await bad.close();
  },
};

const server = await serve();
const base = `http://127.0.0.1:${server.address().port}/`;
const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader"];
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
const browser = await chromium.launch({ executablePath: findChromium(), args });
let passed = 0, failed = 0;
for (const [name, run] of Object.entries(cases)) {
  if (only.length && !only.some((o) => name.includes(o))) continue;
  const problems = [];
  const pages = [];
  const open = async (query, device) => { const p = new Page(browser, base, problems); pages.push(p); return p.open(query, device); };
  const start = Date.now();
  try {
    await run(open, browser, base);
    if (problems.length) throw new Error(problems.join("\n"));
    ++passed;
    console.log(`ok   ${name} (${((Date.now() - start) / 1000).toFixed(1)} s)`);
  } catch (e) {
    ++failed;
    console.log(`FAIL ${name}: ${e.message}`);
  } finally {
    for (const p of pages) await p.close().catch(() => {});
  }
}
await browser.close();
server.close();
console.log(`web: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
