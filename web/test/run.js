// The web page's tests, in headless Chromium through the DevTools protocol (puppeteer-core
// driving the machine's own Chromium), against the built site served on 127.0.0.1.
//
//   node web/test/run.js --site build-web/site --host build-tests/mivolune --scripts tests/scripts
//
// --host is the desktop host: its screenshots of the playthrough scripts are what the
// page's must match (RMSE_LIMIT). CHROMIUM names the browser (default: chromium-headless-shell
// or chromium on PATH). --measure prints the figures of a run (sizes, times, frame work).
// Ends with "N passed, N failed"; exits non-zero when any failed.
"use strict";
const { execFileSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const zlib = require("zlib");
const puppeteer = require("puppeteer-core");
const { serve } = require("../serve.js");
const png = require("./png.js");

// The page's screenshots against the desktop's: the same scene through another GL (WebGL
// on SwiftShader against Mesa), so edges and blending may differ by a little.
const RMSE_LIMIT = 0.01;
const VIEW = { width: 768, height: 1024 };
const TITLE_BUDGET = 4 * 1024 * 1024;  // bytes fetched before the title can show

function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i > 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}
const root = path.resolve(__dirname, "..", "..");
const site = path.resolve(option("--site", path.join(root, "build-web", "site")));
const hostProgram = option("--host", "");
const scriptsDir = path.resolve(option("--scripts", path.join(root, "tests", "scripts")));
const measure = process.argv.includes("--measure");
const keep = option("--keep", "");  // a folder for the screenshots of failed comparisons
const only = option("--only", "");  // the groups to run (a pattern), for working on one

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ["chromium-headless-shell", "chromium"]) {
    for (const dir of (process.env.PATH || "").split(":")) {
      const p = path.join(dir, name);
      if (fs.existsSync(p)) return p;
    }
  }
  throw new Error("no Chromium found: install chromium-headless-shell (scripts/web-deps.sh) or set CHROMIUM");
}

const results = [];
async function test(name, fn) {
  const started = Date.now();
  try {
    await fn();
    results.push({ name, ok: true });
    console.log(`PASS ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (e) {
    results.push({ name, ok: false });
    console.log(`FAIL ${name}: ${e && e.message ? e.message : e}`);
  }
}
function check(cond, what) {
  if (!cond) throw new Error(what);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// What a page says: its own console lines and uncaught errors fail a test; of the
// browser's own notes, two are known and only reported: SDL's audio still uses the
// deprecated ScriptProcessorNode, and the software GL notes its read-backs.
const KNOWN_BROWSER_NOTES = [/ScriptProcessorNode is deprecated/, /GL Driver Message .*Performance/];
async function watch(page) {
  const problems = [];
  const notes = [];
  const cdp = await page.createCDPSession();
  cdp.on("Runtime.consoleAPICalled", (e) => {
    if (e.type === "warning" || e.type === "error" || e.type === "assert")
      problems.push(`console.${e.type}: ` + e.args.map((a) => a.value !== undefined ? a.value : a.description).join(" "));
  });
  cdp.on("Runtime.exceptionThrown", (e) => {
    const d = e.exceptionDetails;
    problems.push("uncaught: " + ((d.exception && d.exception.description) || d.text));
  });
  cdp.on("Log.entryAdded", (e) => {
    const { level, text, source } = e.entry;
    if (level !== "warning" && level !== "error") return;
    if (source === "network" && /Failed to load resource/.test(text) && page.offlineExpected) return;
    if (KNOWN_BROWSER_NOTES.some((re) => re.test(text))) notes.push(text);
    else problems.push(`browser ${source} ${level}: ${text}`);
  });
  await cdp.send("Runtime.enable");
  await cdp.send("Log.enable");
  return { problems, notes, cdp };
}
function noProblems(watched, where) {
  check(watched.problems.length === 0, `${where}: ${watched.problems.length} warnings or errors, first: ${watched.problems[0]}`);
}

async function open(context, url) {
  const page = await context.newPage();
  await page.setViewport(VIEW);
  const watched = await watch(page);
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.gameStarted, { timeout: 60000 });
  return { page, watched };
}
const scene = (page) => page.evaluate(() => Module.scene());
async function waitScene(page, name, timeout = 15000) {
  await page.waitForFunction((n) => Module.scene() === n, { timeout }, name).catch(async () => {
    throw new Error(`the screen is ${await scene(page)}, not ${name}`);
  });
}
// Design points (origin bottom-left) to the page's pixels: the canvas is the viewport.
const at = (x, y) => ({ x, y: VIEW.height - y });
function findNode(node, name) {
  if (!node) return null;
  if (node.name === name) return node;
  for (const c of node.children || []) {
    const hit = findNode(c, name);
    if (hit) return hit;
  }
  return null;
}

// Writes a file into the page's file system, and runs a script there (test mode).
async function runScript(page, file) {
  const text = fs.readFileSync(file, "utf8");
  return page.evaluate(async (t) => {
    try { Module.FS.mkdir("/scripts"); } catch (e) { /* there already */ }
    Module.FS.writeFile("/scripts/run.txt", t);
    return Module.runScript("/scripts/run.txt");
  }, text);
}
async function pageShots(page) {
  const shots = await page.evaluate(() => {
    const out = {};
    let names = [];
    try { names = Module.FS.readdir("/shots"); } catch (e) { return out; }
    for (const n of names) {
      if (!n.endsWith(".png")) continue;
      const bytes = Module.FS.readFile("/shots/" + n);
      let s = "";
      for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      out[n] = btoa(s);
    }
    return out;
  });
  const decoded = {};
  for (const [n, b64] of Object.entries(shots)) decoded[n] = Buffer.from(b64, "base64");
  return decoded;
}

function nativeShots(script, dir) {
  fs.mkdirSync(dir, { recursive: true });
  execFileSync(hostProgram, ["--headless", "--script", script, "--screenshots", dir], {
    stdio: ["ignore", "ignore", "inherit"],
    env: { ...process.env, SDL_VIDEODRIVER: "offscreen", SDL_AUDIODRIVER: "dummy" },
  });
  const out = {};
  for (const n of fs.readdirSync(dir)) if (n.endsWith(".png")) out[n] = fs.readFileSync(path.join(dir, n));
  return out;
}

function percentile(values, p) {
  if (!values.length) return NaN;
  const s = [...values].sort((a, b) => a - b);
  return s[Math.min(s.length - 1, Math.floor(p * s.length))];
}
const figures = [];
function figure(text) {
  figures.push(text);
}

async function main() {
  check(fs.existsSync(path.join(site, "index.html")), `no site at ${site}: build it with scripts/web.sh --build-only`);
  const server = await serve(site, 0);
  const sockets = new Set();
  server.on("connection", (s) => {
    sockets.add(s);
    s.on("close", () => sockets.delete(s));
  });
  const base = `http://127.0.0.1:${server.address().port}/`;
  const asRoot = typeof process.getuid === "function" && process.getuid() === 0;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "mivolune-chromium-"));
  const browser = await puppeteer.launch({
    executablePath: findChromium(),
    headless: "shell",
    userDataDir: profile,
    args: [
      "--enable-unsafe-swiftshader", "--autoplay-policy=user-gesture-required", "--disable-background-networking",
      "--disable-component-update", "--disable-sync", "--no-first-run", "--disable-quic",
      ...(asRoot ? ["--no-sandbox"] : []),  // Chromium refuses to start as root with its sandbox
    ],
  });
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "mivolune-web-test-"));
  const groups = [
    ["real-time", () => playInRealTime(browser, base)],
    ["slow", () => slowRest(browser)],
    ["store", () => storeSurvivesReload(browser, base)],
    ["playthroughs", () => playthroughs(browser, base, work)],
    ["sdl", () => sdlRenderer(browser, base)],
    ["offline", () => offline(browser, base, server, sockets)],
  ];
  try {
    for (const [name, run] of groups) if (!only || new RegExp(only).test(name)) await run();
  } finally {
    await browser.close().catch(() => {});
    server.close();
    fs.rmSync(work, { recursive: true, force: true });
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

// Title, phase selection and phase 1 with a mouse and a finger, at the browser's own pace.
async function playInRealTime(browser, base) {
  const context = await browser.createBrowserContext();
  let page, watched;
  await test("the page starts the game and the title follows the splash", async () => {
    ({ page, watched } = await open(context, base));
    await waitScene(page, "main_screen", 20000);
    const t = await page.evaluate(() => {
      const nav = performance.getEntriesByType("navigation")[0];
      const entries = performance.getEntriesByType("resource").concat([nav]);
      const before = entries.filter((e) => !/\/rest\.(js|data)$/.test(e.name));
      return {
        firstFrame: Module.firstFrameAt, started: Module.startedAt, title: performance.now(),
        bytes: before.reduce((sum, e) => sum + (e.transferSize || e.encodedBodySize || 0), 0),
        restStart: (entries.find((e) => /\/rest\.data$/.test(e.name)) || {}).startTime,
      };
    });
    figure(`first frame ${t.firstFrame.toFixed(0)} ms after navigation; title seen ${t.title.toFixed(0)} ms; ` +
           `${(t.bytes / 1e6).toFixed(2)} MB fetched before the first frame (everything but the rest)`);
    check(t.bytes > 0 && t.bytes <= TITLE_BUDGET, `${t.bytes} bytes fetched before the title, budget ${TITLE_BUDGET}`);
    check(t.restStart === undefined || t.restStart >= t.started - 1, "the rest of the data was asked for before the game started");
  });
  if (!page) return;
  await test("sound starts at the first tap, and the title's toggle switches the music", async () => {
    const before = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
    check(before === "suspended", `the audio context is ${before} before any gesture`);
    await page.waitForFunction(() => Module.restLoaded, { timeout: 30000 });
    await sleep(2600);  // the title takes touches once its bag has slid in
    const music = () => page.evaluate(() => {
      const d = Module.dump();
      return { flag: d.globals.SoundFlag, volume: d.audio.music.volume, playing: d.audio.music.playing };
    });
    const on = await music();
    check(on.flag === 1 && on.playing && on.volume > 0, `the title's music: ${JSON.stringify(on)}`);
    await page.mouse.click(at(90, 550).x, at(90, 550).y);
    await page.waitForFunction(() => Module.SDL2.audioContext.state === "running", { timeout: 5000 });
    await sleep(300);
    const off = await music();
    check(off.flag === 0 && off.volume === 0, `after the toggle: ${JSON.stringify(off)}`);
    await page.touchscreen.tap(at(90, 550).x, at(90, 550).y);
    await sleep(300);
    const again = await music();
    check(again.flag === 1 && again.volume > 0, `after the second toggle: ${JSON.stringify(again)}`);
  });
  await test("a click opens the phase selection and a finger phase 1", async () => {
    await page.mouse.click(at(427, 180).x, at(427, 180).y);
    await waitScene(page, "level_screen");
    await sleep(800);
    await page.touchscreen.tap(at(248, 679).x, at(248, 679).y);
    await waitScene(page, "level_1");
  });
  await test("the stethoscope dragged by a finger to the heart shows the heart monitor", async () => {
    await sleep(1200);
    const shown = () => page.evaluate(() => {
      const find = (n) => n.name === "heart_display" ? n : (n.children || []).map(find).find(Boolean);
      const n = find(Module.dump().nodes);
      return n ? { visible: n.visible, sx: n.sx } : null;
    });
    const start = await shown();
    check(start && (!start.visible || start.sx === 0), `the heart monitor shows before the drag: ${JSON.stringify(start)}`);
    const dragFrom = await page.evaluate(() => Module.frameWork.length);
    const path = [[90, 180], [200, 250], [350, 350], [477, 390]];
    await page.touchscreen.touchStart(at(...path[0]).x, at(...path[0]).y);
    for (let i = 1; i < path.length; i++) {
      const [x0, y0] = path[i - 1], [x1, y1] = path[i];
      for (let k = 1; k <= 8; k++) {
        const p = at(x0 + (x1 - x0) * k / 8, y0 + (y1 - y0) * k / 8);
        await page.touchscreen.touchMove(p.x, p.y);
        await sleep(16);
      }
    }
    await page.waitForFunction(() => {
      const find = (n) => n.name === "heart_display" ? n : (n.children || []).map(find).find(Boolean);
      const n = find(Module.dump().nodes);
      return n && n.visible && n.sx > 0;
    }, { timeout: 3000 });
    const drag = await page.evaluate((from) => Module.frameWork.slice(from), dragFrom);
    await page.touchscreen.touchEnd();
    figure(`frame work during the drag: median ${percentile(drag, 0.5).toFixed(2)} ms, p99 ${percentile(drag, 0.99).toFixed(2)} ms (${drag.length} frames)`);
  });
  await test("Escape is the back key", async () => {
    await sleep(3000);
    await page.keyboard.press("Escape");
    await waitScene(page, "level_screen");
  });
  await test("a hidden page is the background hook at once, a shown one the foreground", async () => {
    const hooks = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, "visibilityState", { value: h ? "hidden" : "visible", configurable: true });
      Object.defineProperty(document, "hidden", { value: h, configurable: true });
      document.dispatchEvent(new Event("visibilitychange"));
      return Module.dump().log.filter((l) => /AppShell::(didEnterBackground|willEnterForeground)/.test(l));
    }, hidden);
    const before = (await hooks(false)).length;
    const gone = await hooks(true);
    check(gone.length === before + 1 && /didEnterBackground/.test(gone[gone.length - 1]), `after hiding: ${gone.slice(-2)}`);
    const back = await hooks(false);
    check(back.length === before + 2 && /willEnterForeground/.test(back[back.length - 1]), `after showing: ${back.slice(-2)}`);
  });
  await test("the picture keeps 3:4 with bars when the window turns", async () => {
    await page.setViewport({ width: 1024, height: 768 });
    await sleep(500);
    const shot = png.decode(await page.screenshot({ type: "png" }));
    const px = (x, y) => Array.from(shot.rgba.subarray((y * shot.width + x) * 4, (y * shot.width + x) * 4 + 3));
    const bar = px(60, 384), middle = px(512, 384);
    check(shot.width === 1024 && shot.height === 768, `screenshot ${shot.width}x${shot.height}`);
    check(bar.every((v) => v < 8), `the left bar is ${bar}, not black`);
    check(middle.some((v) => v > 40), `the picture's middle is ${middle}`);
    // The bars are outside the picture: a tap there is no touch.
    const css = await page.evaluate(() => [Module.canvas.clientWidth, Module.canvas.clientHeight, Module.canvas.width]);
    check(css[0] === 1024 && css[1] === 768, `the canvas is ${css} in the turned window`);
    await page.setViewport(VIEW);
    await sleep(300);
  });
  await test("title frames measured, and no warnings or errors in the real-time play", async () => {
    await page.reload();
    await page.waitForFunction(() => window.Module && Module.gameStarted, { timeout: 60000 });
    await waitScene(page, "main_screen", 20000);
    await sleep(500);
    const from = await page.evaluate(() => Module.frameWork.length);
    await sleep(3000);
    const title = await page.evaluate((f) => Module.frameWork.slice(f), from);
    figure(`frame work on the title: median ${percentile(title, 0.5).toFixed(2)} ms, p99 ${percentile(title, 0.99).toFixed(2)} ms; ${(title.length / 3).toFixed(1)} frames a second`);
    if (watched.notes.length) figure(`browser notes (known): ${[...new Set(watched.notes.map((n) => n.slice(0, 80)))].join(" | ")}`);
    noProblems(watched, "real-time play");
  });
  if (measure) await compareWithEmptyCanvas(context, base);
  await context.close();
}

async function compareWithEmptyCanvas(context, base) {
  const page = await context.newPage();
  await page.setViewport(VIEW);
  await page.goto(base + "manifest.webmanifest");
  const empty = await page.evaluate(() => new Promise((resolve) => {
    document.body.innerHTML = '<canvas id="c" width="768" height="1024"></canvas>';
    const gl = document.getElementById("c").getContext("webgl");
    let n = 0;
    const t0 = performance.now();
    const tick = () => {
      gl.clearColor(0, 0, 0, 1);
      gl.clear(gl.COLOR_BUFFER_BIT);
      if (performance.now() - t0 < 3000) { n++; requestAnimationFrame(tick); } else resolve(n / 3);
    };
    requestAnimationFrame(tick);
  }));
  figure(`an empty WebGL canvas in the same browser: ${empty.toFixed(1)} frames a second`);
  await page.close();
}

// The rest of the data held back 6 s: the title shows without it, and a tap on its play
// button waits until it is in.
async function slowRest(browser) {
  const slow = await serve(site, 0, "127.0.0.1", { delay: (p) => (/\/rest\.data$/.test(p) ? 6000 : 0) });
  const context = await browser.createBrowserContext();
  try {
    await test("the title shows before the rest of the data, and a tap waits for it", async () => {
      const { page, watched } = await open(context, `http://127.0.0.1:${slow.address().port}/`);
      await waitScene(page, "main_screen", 20000);
      check(!(await page.evaluate(() => Module.restLoaded)), "the rest was in before the title showed");
      await sleep(2600);
      await page.mouse.click(at(427, 180).x, at(427, 180).y);  // play, with the rest still on its way
      await sleep(500);
      check(await scene(page) === "main_screen", "the tap opened a screen before its images were in");
      await page.waitForFunction(() => Module.restLoaded, { timeout: 30000 });
      await waitScene(page, "level_screen");
      noProblems(watched, "slow rest");
    });
  } finally {
    await context.close();
    slow.close();
  }
}

// Phase 1 played on the page's own store; the page loaded again still knows it.
async function storeSurvivesReload(browser, base) {
  const context = await browser.createBrowserContext();
  await test("the store survives a reload; a damaged one is kept aside", async () => {
    const { page, watched } = await open(context, base + "?test&persist");
    await page.waitForFunction(() => Module.restLoaded, { timeout: 30000 });
    const syncs = await page.evaluate(() => Module.storeSyncs);
    const r = await runScript(page, path.join(scriptsDir, "phase1_playthrough.txt"));
    check(r.ok, "the phase 1 script failed: " + r.error);
    await page.waitForFunction((s) => Module.storeSyncs > s && !Module.storeSyncTimer, { timeout: 5000 }, syncs);
    noProblems(watched, "phase 1 on the page's store");
    await page.goto(base);
    await page.waitForFunction(() => window.Module && Module.gameStarted, { timeout: 60000 });
    const kept = await page.evaluate(() => Module.dump().store);
    check(kept.Completlevel === 1, `after the reload the store holds ${JSON.stringify(kept)}`);
    // Damaged in the database: read as empty, kept aside, and the game starts.
    await page.evaluate(() => new Promise((resolve, reject) => {
      Module.FS.writeFile("/persist/store", "mivolune-store 1\nf 0.5 Scale_Ratio\nend 9");
      Module.FS.syncfs(false, (err) => (err ? reject(err) : resolve()));
    }));
    await page.reload();
    await page.waitForFunction(() => window.Module && Module.gameStarted, { timeout: 60000 });
    const after = await page.evaluate(() => ({
      store: Module.dump().store, aside: Module.FS.analyzePath("/persist/store.corrupt").exists,
    }));
    check(after.aside, "the damaged store was not kept aside");
    check(after.store.Completlevel === undefined, `a damaged store read as ${JSON.stringify(after.store)}`);
    await page.close();
  });
  await context.close();
}

// The four playthrough scripts in the page's test mode, screenshots against the desktop's:
// played one after the other in one game, as the demonstration plays them (phase 3's
// starts where phase 2's hands over), and phase 1's alone on SDL's renderer.
async function playthroughs(browser, base, work) {
  const scripts = fs.readdirSync(scriptsDir).filter((n) => /^phase\d_playthrough\.txt$/.test(n)).sort();
  check(scripts.length === 4, `the playthrough scripts in ${scriptsDir}: ${scripts}`);
  const whole = path.join(work, "playthroughs.txt");
  fs.writeFileSync(whole, scripts.map((s) => fs.readFileSync(path.join(scriptsDir, s), "utf8")).join("\n"));
  const runs = [
    { script: "playthroughs.txt", file: whole, query: measure ? "?test&draw" : "?test" },
    { script: scripts[0], file: path.join(scriptsDir, scripts[0]), query: "?test&renderer=sdl" },
  ];
  for (const run of runs) {
    await test(`${run.script} in the page (${run.query}) matches the desktop's screenshots`, async () => {
      check(hostProgram && fs.existsSync(hostProgram), `no desktop host to compare with (--host ${hostProgram})`);
      const file = run.file;
      const want = nativeShots(file, path.join(work, "desktop-" + run.script + run.query.replace(/\W+/g, "_")));
      const context = await browser.createBrowserContext();
      try {
        const { page, watched } = await open(context, base + run.query);
        await page.waitForFunction(() => Module.restLoaded, { timeout: 30000 });
        const r = await runScript(page, file);
        check(r.ok, "the script failed in the page: " + r.error);
        const got = await pageShots(page);
        const names = Object.keys(want).sort();
        check(names.length > 0, "the desktop took no screenshot");
        check(JSON.stringify(Object.keys(got).sort()) === JSON.stringify(names),
              `screenshots ${Object.keys(got).sort()} in the page, ${names} on the desktop`);
        let worst = 0, worstName = "";
        for (const n of names) {
          const e = png.rmse(png.decode(got[n]), png.decode(want[n]));
          if (e > worst) { worst = e; worstName = n; }
        }
        figure(`${run.script} ${run.query}: ${names.length} screenshots, worst RMSE ${(worst * 100).toFixed(3)} % (${worstName})`);
        if (keep && worst > RMSE_LIMIT) {
          const dir = path.join(keep, (run.script + run.query).replace(/[^\w.-]+/g, "_"));
          fs.mkdirSync(dir, { recursive: true });
          for (const n of names) {
            fs.writeFileSync(path.join(dir, "page_" + n), got[n]);
            fs.writeFileSync(path.join(dir, "desktop_" + n), want[n]);
          }
          console.log(`  screenshots kept in ${dir}`);
        }
        check(worst <= RMSE_LIMIT, `${worstName} differs by ${(worst * 100).toFixed(2)} % RMSE (limit ${RMSE_LIMIT * 100} %)`);
        if (measure) {
          const phases = await page.evaluate(() => Module.frameWorkByScene || {});
          for (const [s, v] of Object.entries(phases))
            figure(`  frame work in ${s}: median ${percentile(v, 0.5).toFixed(2)} ms, p99 ${percentile(v, 0.99).toFixed(2)} ms, worst ${Math.max(...v).toFixed(2)} ms`);
        }
        noProblems(watched, run.script);
      } finally {
        await context.close();
      }
    });
  }
}

async function sdlRenderer(browser, base) {
  const context = await browser.createBrowserContext();
  await test("?renderer=sdl plays the title with SDL's renderer", async () => {
    const { page, watched } = await open(context, base + "?renderer=sdl");
    await waitScene(page, "main_screen", 20000);
    await sleep(2500);
    const shot = png.decode(await page.screenshot({ type: "png" }));
    const px = (x, y) => Array.from(shot.rgba.subarray((y * shot.width + x) * 4, (y * shot.width + x) * 4 + 3));
    const distinct = new Set([px(100, 100), px(384, 512), px(600, 900), px(384, 300)].map(String));
    check(distinct.size >= 3, `the title looks flat: ${[...distinct]}`);
    noProblems(watched, "?renderer=sdl");
  });
  await context.close();
}

// Once the service worker has the build, the game starts with the server gone.
async function offline(browser, base, server, sockets) {
  const context = await browser.createBrowserContext();
  await test("once the service worker is in, the game plays offline", async () => {
    const { page, watched } = await open(context, base);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => !!navigator.serviceWorker.controller, { timeout: 10000 });
    await new Promise((resolve) => {
      server.close(resolve);
      for (const s of sockets) s.destroy();
    });
    page.offlineExpected = true;
    await page.reload();
    await page.waitForFunction(() => window.Module && Module.gameStarted, { timeout: 60000 });
    await page.waitForFunction(() => Module.restLoaded, { timeout: 30000 });
    await waitScene(page, "main_screen", 20000);
    noProblems(watched, "offline");
  });
  await context.close();
}

function sizes() {
  for (const n of ["mivolune.wasm", "mivolune.js", "title.data", "rest.data"]) {
    const raw = fs.readFileSync(path.join(site, n));
    const gz = zlib.gzipSync(raw, { level: 9 }).length;
    const br = zlib.brotliCompressSync(raw, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
    figure(`${n}: ${(raw.length / 1e6).toFixed(3)} MB raw, ${(gz / 1e6).toFixed(3)} MB gzip, ${(br / 1e6).toFixed(3)} MB brotli`);
  }
}

main().catch((e) => {
  results.push({ name: "the test run itself", ok: false });
  console.log("FAIL the test run itself: " + (e && e.stack ? e.stack : e));
}).finally(() => {
  if (measure) sizes();
  if (figures.length) console.log(figures.map((f) => "  " + f).join("\n"));
  const passed = results.filter((r) => r.ok).length;
  console.log(`${passed} passed, ${results.length - passed} failed`);
  process.exit(results.length - passed ? 1 : 0);
});
