"use strict";
// The page around the game: its files in IndexedDB, sound unlocked by the first tap, the game sent
// to the background while the page is hidden, a lost WebGL context brought back, and "How did I
// die?" shown in a second copy of the page laid over the canvas.
//
// Query options for tests and benchmarks: ?seed=N (the run's random numbers), ?set=KEY=VALUE
// (a setting, repeatable), ?window=WxH (the canvas's pixels, fixed), ?bench=FRAMES[&scene=NAME] (the
// render benchmark instead of the game; its figures go to the console).
var Module = (function () {
  const status = document.getElementById("status");
  const canvas = document.getElementById("canvas");
  const query = new URLSearchParams(location.search);
  // The second copy, in a frame of the page itself: it replays the record the page sends it, in
  // memory only, and tells the page when it ends. A page opened on its own is always the game.
  if (query.has("replay") && window.parent !== window) return replayFrame(canvas);
  const saveDir = "/save";
  const args = ["--data-dir", saveDir];
  if (query.has("seed")) args.push("--seed", query.get("seed"));
  for (const setting of query.getAll("set")) args.push("--set", setting);
  if (query.has("window")) args.push("--window", query.get("window"));
  if (query.has("bench")) {
    args.push("--bench-render", query.get("bench"));
    if (query.has("scene")) args.push("--bench-scene", query.get("scene"));
  }
  const replay = replayOver(canvas, query);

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
    rrShowReplay: replay.show,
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

// "How did I die?" on the page: the game asks (rrShowReplay) for its last seconds to be shown. A
// frame is laid exactly over the canvas, loading this page again as a replay; the record goes to it
// by message, once it has loaded. The frame stays unseen and lets taps through to the canvas (which
// takes none meanwhile) until the replay's first frame is drawn. When it ends, its end state is
// written where the game asked and Module.rrReplayOutcome says how it went: its exit code, or -1
// when it could not start or stopped.
function replayOver(canvas, query) {
  // After its page has loaded, the frame takes the record at once, or it is not the replay.
  const answerWithin = 10000;
  let on = null;

  const place = () => {
    if (!on) return;
    const at = canvas.getBoundingClientRect();
    Object.assign(on.frame.style, {left: at.left + "px", top: at.top + "px", width: at.width + "px",
                                   height: at.height + "px"});
  };
  const end = (outcome, state) => {
    if (!on) return;
    const ended = on;
    on = null;
    clearTimeout(ended.waiting);
    removeEventListener("resize", place);
    ended.frame.remove();
    if (typeof state === "string") {
      try {
        FS.writeFile(ended.ask.state, state);
      } catch (error) {
        console.error("railrush: the replay's end state could not be kept:", error);
        outcome = -1;
      }
    }
    if (outcome !== 0) console.warn("railrush: the replay of the last seconds did not play (" + outcome + ")");
    Module.rrReplayOutcome = outcome;
  };

  addEventListener("message", (event) => {
    if (!on || event.origin !== location.origin || event.source !== on.frame.contentWindow) return;
    const said = event.data || {};
    if (said.rr === "replay-taken") {
      clearTimeout(on.waiting);
    } else if (said.rr === "replay-showing") {
      on.frame.style.opacity = "1";
      on.frame.style.pointerEvents = "auto";
    } else if (said.rr === "replay-ended") {
      end(typeof said.code === "number" ? said.code : -1, said.state);
    }
  });

  const show = (askText) => {
    if (on) return false;
    const ask = JSON.parse(askText);
    let record;
    try {
      record = FS.readFile(ask.record);
    } catch (error) {
      console.error("railrush: the replay's record cannot be read:", error);
      return false;
    }
    const frame = document.createElement("iframe");
    const asked = new URLSearchParams({replay: "1"});
    if (query.has("window")) asked.set("window", query.get("window"));
    frame.src = location.pathname + "?" + asked;
    frame.title = "Replay";
    Object.assign(frame.style, {position: "fixed", border: "0", margin: "0", padding: "0", opacity: "0",
                                pointerEvents: "none", background: "transparent"});
    frame.addEventListener("load", () => {
      if (!on || on.frame !== frame) return;
      on.waiting = setTimeout(() => end(-1), answerWithin);
      frame.contentWindow.postMessage({rr: "replay-record", record: record, recordPath: ask.replayRecord,
                                       statePath: ask.replayState, args: ask.args}, location.origin);
    });
    delete Module.rrReplayOutcome;
    on = {frame: frame, ask: ask, waiting: 0};
    place();
    addEventListener("resize", place);
    document.body.appendChild(frame);
    return true;
  };
  return {show: show};
}

// The page as a replay, in its frame over the game: the record and the arguments come from the
// page by message; the save is in memory, the page's files are not touched, no sound is made, and
// the page's visibility does not reach it (a replay plays from its record alone). It tells the page
// when its first frame is drawn and when it has ended, with its end state.
function replayFrame(canvas) {
  const page = window.parent;
  const tell = (message) => page.postMessage(message, location.origin);
  document.documentElement.style.background = document.body.style.background = "transparent";
  document.getElementById("status").hidden = true;
  const args = [];
  let asked = null;
  let taken = null;
  let ended = false;
  const endWith = (code, state) => {
    if (ended) return;
    ended = true;
    tell({rr: "replay-ended", code: code, state: state});
  };
  const take = () => {
    FS.mkdirTree(asked.recordPath.slice(0, asked.recordPath.lastIndexOf("/")));
    FS.writeFile(asked.recordPath, asked.record);
    args.push(...asked.args);
  };
  addEventListener("message", (event) => {
    if (event.origin !== location.origin || event.source !== page || asked) return;
    const said = event.data || {};
    if (said.rr !== "replay-record" || !(said.record instanceof Uint8Array) || !Array.isArray(said.args)) return;
    asked = said;
    tell({rr: "replay-taken"});
    if (taken) {
      take();
      taken();
    }
  });
  canvas.addEventListener("webglcontextlost", (event) => {
    event.preventDefault();
    endWith(-1);
  }, false);
  return {
    canvas: canvas,
    arguments: args,
    rrPersistFiles: () => {},
    rrFirstFrame: () => tell({rr: "replay-showing"}),
    rrRunEnded: (code) => {
      let state;
      try {
        state = FS.readFile(asked.statePath, {encoding: "utf8"});
      } catch (error) {
        if (code === 0) code = -1;
      }
      endWith(code, state);
    },
    preRun: [() => {
      if (asked) {
        take();
        return;
      }
      addRunDependency("record");
      taken = () => removeRunDependency("record");
    }],
    print: (text) => console.log("(replay) " + text),
    printErr: (text) => console.warn("(replay) " + text),
    onAbort: (what) => endWith(-1),
  };
}
