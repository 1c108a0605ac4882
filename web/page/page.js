// The page around the game: loading progress, the store's trips to the browser's
// database, sound on the first touch, the hidden-tab hooks, and the service worker.
// Options from the address: ?renderer=sdl (SDL's renderer), ?test (the scripted mode).
"use strict";

(function () {
  const params = new URLSearchParams(location.search);
  const test = params.has("test");
  const args = [];
  if (params.get("renderer") === "sdl") args.push("--renderer", "sdl");
  if (test) args.push("--test");
  if (test && params.has("persist")) args.push("--persist");
  if (test && params.has("draw")) args.push("--draw");

  const loading = document.getElementById("loading");
  const fill = document.getElementById("fill");
  const canvas = document.getElementById("canvas");

  // Bytes of each data package as its loader reports them: "Downloading data... (a/b)".
  const packages = {};
  function showProgress() {
    let loaded = 0, total = 0;
    for (const k in packages) { loaded += packages[k][0]; total += packages[k][1]; }
    if (total > 0) fill.style.width = (100 * loaded / total).toFixed(1) + "%";
  }

  // Frame work in ms (the game's update and drawing), for measurements.
  const work = [];

  const M = {
    arguments: args,
    canvas: canvas,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    setStatus: (text) => {
      const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || "");
      if (m) {
        packages[M.loadingPackage || "title"] = [Number(m[1]), Number(m[2])];
        showProgress();
      }
    },
    loadingPackage: "title",
    restLoaded: false,
    gameStarted: false,
    frameWork: work,
    storeSyncs: 0,

    syncStoreOut: () => {
      if ((test && !params.has("persist")) || !M.FS || !M.gameStarted) return;
      M.FS.syncfs(false, (err) => {
        if (err) console.error("store: progress cannot be saved in this browser (" + err + ")");
        else M.storeSyncs++;
      });
    },
    onGameStarted: () => {
      // Sound starts on the first touch or click, in every browser: one that would let it
      // start by itself waits for the gesture too.
      const ctx = M.SDL2 && M.SDL2.audioContext;
      if (ctx && ctx.state === "running" && !gestured) ctx.suspend();
      M.gameStarted = true;
      M.startedAt = performance.now();
      loading.classList.add("behind");
      loadRest();
    },
    onStartFailed: (why) => {
      document.getElementById("label").textContent = "The game cannot start here: " + why;
      loading.classList.remove("behind");
    },
    noteFrameWork: (ms) => {
      if (M.firstFrameAt === undefined) M.firstFrameAt = performance.now();
      if (work.length >= 100000) work.length = 0;
      work.push(ms);
    },
    frameWorkByScene: {},
    noteSceneWork: (ms, scene) => {
      (M.frameWorkByScene[scene] = M.frameWorkByScene[scene] || []).push(ms);
    },
    scene: () => (M.gameStarted ? M.ccall("web_scene", "string", [], []) : ""),
    dump: () => {
      const p = M._web_dump();
      const text = M.UTF8ToString(p);
      M._free(p);
      return JSON.parse(text);
    },
    // Test mode: a script has finished.
    onScriptDone: (ok, error) => {
      const done = M.scriptDone;
      M.scriptDone = null;
      if (done) done({ ok: ok, error: error });
    },
    runScript: (path) => new Promise((resolve) => {
      M.scriptDone = resolve;
      if (!M.ccall("web_run_script", "number", ["string"], [path])) {
        M.scriptDone = null;
        resolve({ ok: false, error: "the script cannot start: " + path });
      }
    }),
    monitorRunDependencies: (left) => {
      if (left === 0 && M.loadingPackage === "rest" && M.restRequested && !M.restLoaded) {
        M.restLoaded = true;
        fill.style.width = "100%";
        loading.classList.add("done");
        M._web_rest_loaded();
      }
    },
  };
  window.Module = M;

  // The rest of the data, behind the title; the game takes input once it is in.
  function loadRest() {
    M.loadingPackage = "rest";
    M.restRequested = true;
    const s = document.createElement("script");
    s.src = "rest.js";
    s.onerror = () => console.error("the game's data could not be loaded (rest.js)");
    document.body.appendChild(s);
  }

  // Browsers start sound only from a user's gesture: resume on the first ones that count.
  let gestured = false;
  function resumeAudio(event) {
    if (!event.isTrusted) return;
    gestured = true;
    const ctx = M.SDL2 && M.SDL2.audioContext;
    if (ctx && ctx.state === "suspended") ctx.resume();
  }
  for (const type of ["pointerup", "touchend", "mousedown", "keydown", "click"])
    document.addEventListener(type, resumeAudio, { capture: true, passive: true });

  // A hidden tab runs no frames: the game goes to the background now, and its progress is
  // written out while the page still may.
  document.addEventListener("visibilitychange", () => {
    const hidden = document.visibilityState === "hidden";
    if (M.gameStarted && M._web_visibility) M._web_visibility(hidden ? 1 : 0);
    const ctx = M.SDL2 && M.SDL2.audioContext;
    if (ctx) {
      if (hidden && ctx.state === "running") ctx.suspend();
      else if (!hidden && ctx.state === "suspended" && gestured) ctx.resume();
    }
    if (hidden) M.syncStoreOut();
  });
  window.addEventListener("pagehide", () => M.syncStoreOut());

  // Offline after the first visit (not in the scripted mode, which tests a fresh page).
  if ("serviceWorker" in navigator && !test) {
    window.addEventListener("load", () => {
      navigator.serviceWorker.register("sw.js").catch((err) => console.error("offline play is off: " + err));
    });
  }
})();
