"use strict";
// The page around the game: its files in IndexedDB, sound unlocked by the first tap, the game sent
// to the background while the page is hidden, and a lost WebGL context brought back.
//
// Query options for tests and benchmarks: ?seed=N (the run's random numbers), ?set=KEY=VALUE
// (a setting, repeatable), ?window=WxH (the canvas's pixels, fixed), ?bench=FRAMES[&scene=NAME] (the
// render benchmark instead of the game; its figures go to the console).
var Module = (function () {
  const status = document.getElementById("status");
  const canvas = document.getElementById("canvas");
  const query = new URLSearchParams(location.search);
  const saveDir = "/save";
  const args = ["--data-dir", saveDir];
  if (query.has("seed")) args.push("--seed", query.get("seed"));
  for (const setting of query.getAll("set")) args.push("--set", setting);
  if (query.has("window")) args.push("--window", query.get("window"));
  if (query.has("bench")) {
    args.push("--bench-render", query.get("bench"));
    if (query.has("scene")) args.push("--bench-scene", query.get("scene"));
  }

  const show = (text) => {
    status.textContent = text;
    status.hidden = !text;
  };

  // Browsers start sound only after the player touches the page: every sound context the game makes
  // is resumed at the first tap (and again at later ones, should the browser suspend it).
  const sound = [];
  const BrowserAudio = window.AudioContext || window.webkitAudioContext;
  if (BrowserAudio) {
    window.AudioContext = class extends BrowserAudio {
      constructor(options) {
        super(options);
        sound.push(this);
      }
    };
  }
  const unlockSound = () => {
    for (const context of sound) if (context.state !== "running") context.resume();
  };
  for (const type of ["touchend", "pointerup", "keydown"]) document.addEventListener(type, unlockSound, true);

  // The save lives in memory while the game runs; each commit asks for a copy in IndexedDB. One
  // copy is written at a time: requests that come meanwhile make one more copy after it.
  let writing = false;
  let writeAgain = false;
  const afterWrite = [];
  const persistFiles = () => {
    if (writing) {
      writeAgain = true;
      return;
    }
    writing = true;
    FS.syncfs(false, (error) => {
      writing = false;
      if (error) console.error("railrush: the save could not be written to IndexedDB:", error);
      if (writeAgain) {
        writeAgain = false;
        persistFiles();
        return;
      }
      Module.savesWritten++;
      for (const done of afterWrite.splice(0)) done();
    });
  };
  // Calls `done` once every commit so far is in IndexedDB.
  const whenWritten = (done) => {
    if (!writing) done();
    else afterWrite.push(done);
  };

  let running = false;
  document.addEventListener("visibilitychange", () => {
    if (running) Module._rr_page_visible(document.hidden ? 0 : 1);
  });
  // A lost context takes every buffer, texture and shader with it. The browser is asked to give it
  // back; the page is then loaded again from its save (kept after every commit), as an app killed in
  // the background starts again.
  canvas.addEventListener("webglcontextlost", (event) => {
    event.preventDefault();
    if (running) Module._rr_page_visible(0);
    show("Restoring the graphics…");
  }, false);
  canvas.addEventListener("webglcontextrestored", () => whenWritten(() => location.reload()), false);

  return {
    canvas: canvas,
    arguments: args,
    savesWritten: 0,
    rrPersistFiles: persistFiles,
    rrWhenWritten: whenWritten,
    rrFirstFrame: () => {
      show("");
      Module.firstFrameMs = performance.now();
    },
    preRun: [() => {
      FS.mkdir(saveDir);
      FS.mount(IDBFS, {}, saveDir);
      addRunDependency("save");
      FS.syncfs(true, (error) => {
        if (error) console.error("railrush: the save could not be read from IndexedDB:", error);
        removeRunDependency("save");
      });
    }],
    onRuntimeInitialized: () => {
      running = true;
    },
    setStatus: (text) => {
      if (!Module.firstFrameMs) show(text ? "Loading…" : "");
    },
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onAbort: (what) => show("The game stopped: " + what + ". Reload the page to play again."),
  };
})();
