// Figures of the browser build in headless Chromium, each against the floor page (bare SDL2 + WebGL2 that
// clears and presents) measured in the same run. Chromium here draws on the CPU (SwiftShader): the times
// say how the page starts and runs on this machine, not on a phone's GPU.
//   node bench/web/web-bench.mjs SITE FLOOR JSON [REPETITIONS]   (PLAYWRIGHT_CORE names the module)
import { createRequire } from "module";
import fs from "fs";
import http from "http";
import path from "path";
import zlib from "zlib";
import { execFileSync } from "child_process";

const require = createRequire(import.meta.url);
const { chromium } = require(process.env.PLAYWRIGHT_CORE || "playwright-core");
const [siteArg, floorArg, jsonPath, repsArg] = process.argv.slice(2);
const roots = { "/": path.resolve(siteArg), "/floor/": path.resolve(floorArg) };
const reps = Number(repsArg || 3);
const types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".svg": "image/svg+xml" };

// A static host as the README asks for: gzip, revalidation by date. It counts the bytes it sends.
let sent = 0;
const gzipped = new Map();
const server = http.createServer((req, res) => {
  const url = new URL(req.url, "http://x");
  const prefix = url.pathname.startsWith("/floor/") ? "/floor/" : "/";
  let rel = url.pathname.slice(prefix.length) || "index.html";
  const file = path.join(roots[prefix], path.normalize(rel));
  if (!fs.existsSync(file) || !fs.statSync(file).isFile()) { res.writeHead(404); return res.end(); }
  const mtime = fs.statSync(file).mtime;
  const headers = { "Content-Type": types[path.extname(file)] || "application/octet-stream",
    "Last-Modified": mtime.toUTCString(), "Cache-Control": "no-cache" };
  const since = req.headers["if-modified-since"];
  if (since && Math.floor(mtime.getTime() / 1000) <= Math.floor(new Date(since).getTime() / 1000)) {
    res.writeHead(304, headers);
    return res.end();
  }
  let body = fs.readFileSync(file);
  if (/gzip/.test(req.headers["accept-encoding"] || "")) {
    if (!gzipped.has(file)) gzipped.set(file, zlib.gzipSync(body, { level: 9 }));
    body = gzipped.get(file);
    headers["Content-Encoding"] = "gzip";
  }
  sent += body.length;
  res.writeHead(200, headers);
  res.end(body);
});
await new Promise((r) => server.listen(0, "127.0.0.1", r));
const base = `http://127.0.0.1:${server.address().port}`;

const chromiumPath = execFileSync("sh", ["-c", "command -v chromium || command -v chromium-browser"]).toString().trim();
const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--enable-precise-memory-info"];
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
const browser = await chromium.launch({ executablePath: chromiumPath, args });
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// Navigation start to the first frame the page's main loop finished.
async function firstFrame(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => window.Module && window.Module.sdFirstFrame, null, { timeout: 120000 });
  return page.evaluate(() => window.Module.sdFirstFrame);
}

const samples = {};
const add = (key, v) => (samples[key] = samples[key] || []).push(v);
for (let i = 0; i < reps; ++i) {
  {
    const ctx = await browser.newContext(phone);
    const page = await ctx.newPage();
    add("web_floor_first_frame_ms", await firstFrame(page, `${base}/floor/`));
    await ctx.close();
  }
  const ctx = await browser.newContext(phone);
  let page = await ctx.newPage();
  sent = 0;
  add("web_first_launch_title_ms", await firstFrame(page, `${base}/?lang=ja`));
  add("web_first_load_gzip_mb", sent / 1e6);
  await page.waitForFunction(() => window.stationDash.storedSaves() > 0 && !window.stationDash.storing(), null, { timeout: 60000 });
  await page.close();
  page = await ctx.newPage();
  sent = 0;
  add("web_title_ms", await firstFrame(page, `${base}/?lang=ja`));
  add("web_next_load_kb", sent / 1e3);
  await page.close();
  page = await ctx.newPage();
  await firstFrame(page, `${base}/?scene=MainScene&autoplay&kill-mode=none&seed=${i + 1}`);
  await page.waitForTimeout(3000);
  const a = JSON.parse(await page.evaluate(() => window.stationDash.report())).frames;
  const t0 = Date.now();
  await page.waitForTimeout(10000);
  const b = JSON.parse(await page.evaluate(() => window.stationDash.report())).frames;
  add("web_run_fps", ((b - a) * 1000) / (Date.now() - t0));
  const mem = await page.evaluate(() => ({ wasm: window.Module.HEAPU8.length, js: performance.memory ? performance.memory.usedJSHeapSize : 0 }));
  add("web_page_memory_mib", (mem.wasm + mem.js) / 1048576);
  add("web_wasm_memory_mib", mem.wasm / 1048576);
  await ctx.close();
}
await browser.close();
server.close();
for (let i = 0; i < reps; ++i) add("web_title_ratio", samples.web_title_ms[i] / samples.web_floor_first_frame_ms[i]);

const labels = {
  web_floor_first_frame_ms: ["floor page: load to first frame (ms)", ""],
  web_first_launch_title_ms: ["first launch: load to first title frame, sounds made (ms)", ""],
  web_title_ms: ["next launch: load to first title frame (ms)", ""],
  web_title_ratio: ["next launch against the floor", "<= 2"],
  web_first_load_gzip_mb: ["first load over the wire, gzip (MB)", "<= 4"],
  web_next_load_kb: ["next load over the wire (kB)", ""],
  web_run_fps: ["frames per second of an autoplayed run (CPU-rendered)", ""],
  web_page_memory_mib: ["page memory: wasm heap + JS heap (MiB)", ""],
  web_wasm_memory_mib: ["wasm heap (MiB)", ""],
};
const figures = {};
console.log(`${"figure".padEnd(58)} ${"min".padStart(9)} ${"median".padStart(9)} ${"max".padStart(9)}  goal`);
for (const [key, [label, goal]] of Object.entries(labels)) {
  const s = [...samples[key]].sort((x, y) => x - y);
  const f = { label, min: s[0], median: s[Math.floor(s.length / 2)], max: s[s.length - 1], count: s.length, goal: goal || null };
  figures[key] = f;
  console.log(`${label.padEnd(58)} ${f.min.toFixed(1).padStart(9)} ${f.median.toFixed(1).padStart(9)} ${f.max.toFixed(1).padStart(9)}  ${goal}`);
}
const notes = ["Headless Chromium with SwiftShader: the page is drawn on the CPU, so times and frame rates are not a phone's."];
fs.writeFileSync(jsonPath, JSON.stringify({ repetitions: reps, figures, notes }, null, 2) + "\n");
console.log(`\nThe same figures as JSON: ${jsonPath}`);
