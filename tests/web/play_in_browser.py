#!/usr/bin/env python3
"""Plays the page in headless Chromium as a phone's player does, by touch, and checks the screens.

The page is served on loopback and opened in a browser that emulates a phone held upright: a touch
screen of 270x480 CSS pixels at a device pixel ratio of 2, so the game draws 540x960 pixels, as the
desktop window does, and the screens are checked with the window test's own colour checks.

   1 loading    the loading screen and its gold bar
   2 menu       the house advert (if one opens) closed with its X; PLAY and SHOP
   3 run        PLAY tapped: the HUD and the runner
   4 right      a finger swipe to the right: the runner leaves the middle lane
   5 revive     no more moves: the train on the right ends the run; the revive offer shows
   6 new best   the offer runs out; the first run's score is a best
   7 score      a tap goes on to the score panel and its HOW DID I DIE?
   8 no replay  the page's replay cannot start (its frame's page is blocked): the button says
                REPLAY FAILED, bright and tappable, and the panel takes taps again
   9 watch      a tap on it tries again: the last seconds play over the canvas, moving, under the
                red REPLAY band, while the game under them holds still (its state does not change);
                a tap skips them, the frame goes, and the game goes on where it was: the score panel
                and the whole state as before the tap (clocks aside), having checked that the
                replay ended where the game is
  10 reload     the page is loaded again: the save read back from IndexedDB holds everything the
                game had committed before (the best score, the finished tutorial), and the menu
                comes back without the tutorial's first run
The console must show no error from the game, and WebGL 2 must have started.

    tests/web/play_in_browser.py --page build-web/game/page --out /tmp/web-play
"""

import argparse
import base64
import functools
import http.server
import json
import os
import shutil
import sqlite3
import struct
import sys
import tempfile
import threading
import time
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "web"))

import play_in_window as window  # noqa: E402  (the window test's checks of the screens)
import serve  # noqa: E402
from browser import Browser  # noqa: E402

CSS_W, CSS_H, RATIO = 270, 480, 2
SEED = 7


class StepFailed(Exception):
    pass


# While set, the server answers the replay's page with an error, as a server that fails would.
REFUSING_REPLAYS = threading.Event()


class PageServer(serve.PageHandler):
    def send_head(self):
        if REFUSING_REPLAYS.is_set() and "replay=1" in self.path:
            self.send_error(503, "the replay is not served now")
            return None
        return super().send_head()


def new_best_shown(shot):
    """The dark card with its gold title on the slate back, and the figure's head in the middle; the
    card's rows are taken inside its rounded corners, wherever the page's width sets them."""
    card = (shot.share((80, 70, 460, 78), window.BEST_CARD, 16) > 0.9
            and shot.share((80, 228, 460, 236), window.BEST_CARD, 16) > 0.9)
    title = 0.2 < shot.share((55, 85, 485, 118), window.SUN, 30) < 0.8
    back = shot.share((0, 270, 150, 840), window.SLATE, 16) > 0.95
    figure = shot.share((225, 380, 315, 460), window.SLATE, 16) < 0.5  # the head, not the back
    return card and title and back and figure


def decode_png(data):
    """8-bit RGB or RGBA PNG to a window.Shot (RGB rows from the top left)."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError(f"unexpected PNG (depth {depth}, colour type {colour})")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prior = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prior[i]
            c = prior[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prior = line
    rgb = bytearray()
    for line in rows:
        if channels == 3:
            rgb += line
        else:
            for i in range(0, stride, 4):
                rgb += line[i:i + 3]
    return window.Shot(bytes(rgb), width, height)


class Player:
    def __init__(self, browser, url, out):
        self.b, self.url, self.out = browser, url, out
        self.kept = 0
        self.logged = []

    def console(self):
        """Every line the page has logged so far (the browser hands each one over once)."""
        self.logged += self.b.console()
        return self.logged

    def say(self, text):
        print(f"play: {text}", flush=True)

    def grab(self):
        shot = decode_png(self.b.screenshot_png())
        if (shot.w, shot.h) != (window.WIDTH, window.HEIGHT):
            raise StepFailed(f"the page is {shot.w}x{shot.h} device pixels, not {window.WIDTH}x{window.HEIGHT}")
        return shot

    def keep(self, shot, name):
        self.kept += 1
        shot.save_png(os.path.join(self.out, f"web-{self.kept}-{name}.png"))

    def wait_for(self, step, what, test, seconds, act=None):
        until = time.monotonic() + seconds
        shot = None
        while time.monotonic() < until:
            shot = self.grab()
            if test(shot):
                return shot
            if act:
                act(shot)
            time.sleep(0.1)
        if shot:
            shot.save_png(os.path.join(self.out, f"failed-{step}.png"))
        raise StepFailed(f"step '{step}': {what} did not show within {seconds} s")

    # Pixels of the 540x960 drawing to CSS pixels of the page.
    def tap(self, x, y):
        self.b.tap(x / RATIO, y / RATIO)

    def swipe(self, x, y, dx, dy):
        self.b.swipe(x / RATIO, y / RATIO, dx / RATIO, dy / RATIO)

    def widgets(self):
        """The widgets that take taps now, by name, from the game's state dump: rect (left, top,
        right, bottom) in the drawing's pixels, and the widget a tap at its centre reaches."""
        state = json.loads(self.b.run("return UTF8ToString(Module._rr_state_line())"))
        found = {}
        for w in state.get("widgets", []):
            x, y, width, height = w["rect"]
            found[w["name"]] = (x, window.HEIGHT - y - height, x + width, window.HEIGHT - y), w["top"]
        return found

    def rect_of(self, name):
        got = self.widgets().get(name)
        return tuple(round(v) for v in got[0]) if got else None

    def tap_on(self, step, name, timeout=5):
        """A touch at the centre of the named widget as the game last drew it; it must be on top."""
        deadline = time.monotonic() + timeout
        while True:
            got = self.widgets().get(name)
            if got and got[1] == name:
                (x0, y0, x1, y1), _ = got
                self.tap((x0 + x1) / 2, (y0 + y1) / 2)
                return
            if time.monotonic() > deadline:
                raise StepFailed(f"step '{step}': cannot tap {name}: " + (f"covered by {got[1]}" if got else "not on the screen"))
            time.sleep(0.05)

    def close_advert(self, shot):
        if "HouseAdClose" in self.widgets():
            self.say("a house advert is up: closing it with its X")
            self.tap_on("advert", "HouseAdClose")
            time.sleep(0.3)

    def save(self):
        """The save's keys and values as the page's files hold them, once they are in IndexedDB."""
        files = self.b.run_async("""
            const done = arguments[arguments.length - 1];
            const read = () => {
              const out = {};
              for (const name of FS.readdir("/save")) {
                if (name === "." || name === "..") continue;
                // Only files: SQLite's journal may come and go between the listing and the read.
                let bytes;
                try {
                  if (!FS.isFile(FS.stat("/save/" + name).mode)) continue;
                  bytes = FS.readFile("/save/" + name);
                } catch (e) {
                  continue;
                }
                let text = "";
                for (let i = 0; i < bytes.length; i += 8192) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
                out[name] = btoa(text);
              }
              done(out);
            };
            Module.rrWhenWritten(read);""", timeout=30)
        folder = tempfile.mkdtemp(prefix="rr-web-save-")
        try:
            for name, data in files.items():
                with open(os.path.join(folder, name), "wb") as f:
                    f.write(base64.b64decode(data))
            if "save.sqlite3" not in files:
                return {}
            with sqlite3.connect(os.path.join(folder, "save.sqlite3")) as db:
                return dict(db.execute("SELECT key, value FROM kv").fetchall())
        finally:
            shutil.rmtree(folder, ignore_errors=True)

    def game_time(self):
        return self.b.run("return Module._rr_game_seconds()")

    def game_started(self, seconds=60, since=0):
        """Waits for the first frame of the page loaded after `since` (a performance.timeOrigin)."""
        until = time.monotonic() + seconds
        while time.monotonic() < until:
            if self.b.run("return performance.timeOrigin > arguments[0] && typeof Module !== 'undefined' && "
                          "!!Module.firstFrameMs", since):
                return
            time.sleep(0.2)
        raise StepFailed(f"the game drew no frame within {seconds} s")

    def hold_at(self, seconds, timeout=60):
        """Waits in the page until the game's clock reaches `seconds` and stops its frames there."""
        held = self.b.run_async("""
            const [at, done] = arguments;
            const poll = () => {
              if (typeof Module !== "undefined" && Module.firstFrameMs && Module._rr_game_seconds() >= at) {
                Module.pauseMainLoop();
                done(true);
              } else {
                requestAnimationFrame(poll);
              }
            };
            poll();""", seconds, timeout=timeout)
        if not held:
            raise StepFailed(f"the game's clock did not reach {seconds} s within {timeout} s")

    def held_until(self, step, what, test, start, end, every=0.1):
        """A screen that shows for a moment, less than a screenshot may take on a busy machine: the
        game is held still at steps of its clock from `start` to `end` until `test` passes on it."""
        at, shot = start, None
        while at < end:
            self.hold_at(at)
            shot = self.grab()
            self.go_on()
            if test(shot):
                return shot
            at += every
        if shot:
            shot.save_png(os.path.join(self.out, f"failed-{step}.png"))
        raise StepFailed(f"step '{step}': {what} did not show from {start:.1f} s to {end:.1f} s of the game's clock")

    def go_on(self):
        self.b.run("Module.resumeMainLoop()")

    def state(self):
        return json.loads(self.b.run("return UTF8ToString(Module._rr_state_line())"))

    def replay_frames(self):
        return self.b.run("return document.querySelectorAll('iframe').length")


# What moves on by itself while the game stands on a panel: its clocks, and the crashed runner's
# body settling by hundredths of a millimetre a frame.
CLOCKS = ("frame", "time", "unscaledTime")


def differences(a, b, where="", tolerance=0.01):
    """Where two states differ, clocks aside, a float by more than `tolerance`."""
    if isinstance(a, dict) and isinstance(b, dict):
        found = []
        for key in sorted(set(a) | set(b)):
            if not where and key in CLOCKS:
                continue
            found += differences(a.get(key), b.get(key), f"{where}.{key}" if where else key, tolerance)
        return found
    if isinstance(a, list) and isinstance(b, list) and len(a) == len(b):
        return [d for i, (x, y) in enumerate(zip(a, b)) for d in differences(x, y, f"{where}[{i}]", tolerance)]
    if isinstance(a, float) and isinstance(b, float):
        return [] if abs(a - b) <= tolerance else [where]
    return [] if a == b else [where]


def changed_share(a, b, box):
    """How much of `box` differs between two pictures by more than a little."""
    x0, y0, x1, y1 = box
    changed = sum(1 for y in range(y0, y1, 2) for x in range(x0, x1, 2)
                  if max(abs(p - q) for p, q in zip(a.px(x, y), b.px(x, y))) > 24)
    return changed / (((x1 - x0 + 1) // 2) * ((y1 - y0 + 1) // 2))


def button_caption(shot, rect):
    """The white of the button's caption, pixel by pixel, and how much of the button is its berry."""
    x0, y0, x1, y1 = rect
    white = bytes(1 if min(shot.px(x, y)) > 200 else 0 for y in range(y0, y1) for x in range(x0, x1))
    return white, shot.share(rect, window.BERRY, 30)


def play(p):
    p.b.open(p.url)
    shot = p.held_until("loading", "the loading screen and its filling bar", window.loading_shown, 0.1, 3)
    p.keep(shot, "loading")
    p.say("loading screen up")
    shot = p.wait_for("menu", "the main menu's PLAY button", lambda shot: window.menu_shown(p, shot), 120,
                      act=p.close_advert)
    p.keep(shot, "menu")
    p.say("main menu up")

    p.tap_on("menu", "btnplay")
    tapped = p.game_time()
    p.say("PLAY tapped")
    shot = p.wait_for("run", "the HUD (pause button, score digits)", window.hud_shown, 10)
    n, x, _ = window.runner_spot(shot)
    if n < 400:
        raise StepFailed(f"step 'run': the runner is not on screen ({n} pixels of its colours)")
    p.keep(shot, "run")
    p.say(f"run live, runner at x={x:.0f}")

    # The swipe right, before the middle train: the run takes swipes from 2.45 s after the tap and
    # meets the train at 4.2 s unless the runner has moved by 3.8 s. The browser's software WebGL may
    # step the frames slower than the clock, so the swipe is timed by the game's own clock.
    # The runner is still in the middle lane where the run's first shot found it: a screenshot here
    # would cost the time the swipe must not lose.
    start = x
    while p.game_time() < tapped + window.RIGHT_AT:
        time.sleep(0.01)
    p.swipe(270, 600, 150, 0)
    swiped = p.game_time() - tapped
    if swiped > 3.7:
        raise StepFailed(f"step 'right': the swipe came {swiped:.2f} s into the run, too late for the train")
    best, best_shot = 0, None
    until = p.game_time() + 1.0
    while p.game_time() < until and best < 2 * window.MOVED_AT_LEAST:
        shot = p.grab()
        n, x, _ = window.runner_spot(shot)
        if n and x - start > best:
            best, best_shot = x - start, shot
    if best < window.MOVED_AT_LEAST:
        shot.save_png(os.path.join(p.out, "failed-right.png"))
        raise StepFailed(f"step 'right': after the swipe the runner moved {best:.0f} px right")
    p.keep(best_shot, "right")
    p.say(f"swiped right {swiped:.2f} s into the run: the runner moved {best:.0f} px")

    # The train on the right ends the run 6.2 s in; the offer stands a few seconds.
    shot = p.held_until("revive", "the revive offer after the crash", window.revive_shown, tapped + 6.0,
                        tapped + 14, every=0.25)
    p.keep(shot, "revive")
    p.say("crashed into the train on the right; the revive offer is up, letting it run out")
    shot = p.wait_for("new-best", "the new best score", new_best_shown, 30)
    p.keep(shot, "new-best")
    p.say("new best shown")

    p.tap(270, 880)
    shot = p.wait_for("score", "the score panel", window.score_shown, 15, act=p.close_advert)
    time.sleep(2.5)  # the figures count up
    shot = p.grab()
    if not window.score_shown(shot):
        raise StepFailed("step 'score': the score panel went away")
    p.keep(shot, "score")
    p.say("score panel up")
    replay_fails_then_plays(p, shot)

    before = p.save()
    if not before:
        raise StepFailed("step 'new-best': no save in the page's files")
    best_score = int(before.get("record.bestscore") or 0)
    if best_score <= 0:
        raise StepFailed(f"step 'new-best': the save holds no best score ({before.get('record.bestscore')!r})")
    p.say(f"save before the reload: {len(before)} keys, best score {best_score}, {before.get('coin')} coins")

    loaded = p.b.run("return performance.timeOrigin")
    p.b.run("location.reload()")
    p.game_started(since=loaded)
    after = p.save()
    lost = {k: (v, after.get(k)) for k, v in before.items() if after.get(k) != v}
    if lost:
        raise StepFailed(f"step 'reload': the save read back from IndexedDB lost {lost}")
    p.say(f"reloaded: the save holds the same {len(after)} keys")
    shot = p.wait_for("reload", "the main menu after the reload", lambda shot: window.menu_shown(p, shot), 120,
                      act=p.close_advert)
    p.keep(shot, "menu-again")
    return before, best_score


def replay_fails_then_plays(p, panel):
    """HOW DID I DIE? when the replay cannot start, then when it can."""
    button = p.rect_of("btnhowdidIdie")
    if not button:
        raise StepFailed("step 'no replay': the score panel has no HOW DID I DIE? button")
    caption, _ = button_caption(panel, button)
    # The replay's frame loads the page again with ?replay=1: refused by the server, it cannot start.
    REFUSING_REPLAYS.set()
    p.tap_on("no replay", "btnhowdidIdie")
    failed = p.wait_for("no replay", "REPLAY FAILED, tappable", lambda shot: (
        p.replay_frames() == 0 and "btnhowdidIdie" in p.widgets() and button_caption(shot, button)[0] != caption
        and button_caption(shot, button)[1] > 0.5), 20)
    p.keep(failed, "replay-failed")
    if not window.score_shown(failed):
        raise StepFailed("step 'no replay': the score panel is not as it was")
    p.say("the replay could not start: REPLAY FAILED on the button, the panel as it was")
    REFUSING_REPLAYS.clear()

    before = p.state()
    p.tap_on("watch", "btnhowdidIdie")
    shot = p.wait_for("watch", "the replay of the crash over the canvas", window.replay_shown, 60)
    p.keep(shot, "replay")
    held = p.state()
    over = p.b.run("""
        const frames = document.querySelectorAll("iframe");
        if (frames.length !== 1) return "there are " + frames.length + " frames";
        const a = frames[0].getBoundingClientRect(), b = document.getElementById("canvas").getBoundingClientRect();
        const same = ["left", "top", "width", "height"].every((k) => Math.abs(a[k] - b[k]) < 0.5);
        return same ? "" : "the frame is at " + JSON.stringify(a) + ", the canvas at " + JSON.stringify(b);""")
    if over:
        raise StepFailed(f"step 'watch': the replay is not laid over the canvas: {over}")
    time.sleep(1.0)
    later = p.grab()
    still = p.state()
    world = (0, 250, window.WIDTH, 820)  # under the HUD, above the band
    if not window.replay_shown(later) or changed_share(shot, later, world) < 0.02:
        later.save_png(os.path.join(p.out, "failed-replay.png"))
        raise StepFailed("step 'watch': the replay does not play on")
    if still != held:
        raise StepFailed(f"step 'watch': the game under the replay moved on: {differences(held, still, tolerance=0)}")
    p.say(f"the last seconds play again under REPLAY; the game holds still at frame {held['frame']}; tapping to skip")
    p.tap(270, 400)
    after = p.wait_for("watch", "the score panel after the replay", lambda shot: (
        p.replay_frames() == 0 and window.score_shown(shot)), 30)
    p.keep(after, "after-replay")
    state = p.state()
    changed = differences(before, state)
    if changed:
        raise StepFailed(f"step 'watch': the game is not as it was before the tap: {changed[:8]}")
    # Going on where it was: the frames after the replay are those the panel has stood since, not
    # the replay's length caught up at once.
    went_on = state["frame"] - held["frame"]
    if not 0 < went_on < 60 * 3:
        raise StepFailed(f"step 'watch': the game stepped {went_on} frames on coming back from the replay")
    console = " ".join(p.console())
    if "the replay of the last seconds ended where this game is" not in console:
        raise StepFailed("step 'watch': the game never said the replay ended where it is")
    p.say(f"back on the score panel as it was; {went_on} frames since the replay ended where the game is")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.page, "index.html")):
        sys.exit(f"no page in {args.page}: run make web first")
    os.makedirs(args.out, exist_ok=True)
    os.environ["RR_SERVE_QUIET"] = "1"
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(PageServer, directory=args.page))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    # No smoothing: the software WebGL draws a multisampled frame four times slower.
    url = f"http://127.0.0.1:{server.server_address[1]}/?seed={SEED}&set=msaa_samples=0"
    browser = Browser(CSS_W, CSS_H, RATIO)
    code = 0
    try:
        p = Player(browser, url, args.out)
        play(p)
        console = p.console()
        with open(os.path.join(args.out, "console.txt"), "w") as f:
            f.write("\n".join(console))
        if not any("WebGL" in line for line in console):
            raise StepFailed("the console never named the WebGL renderer")
        errors = [line for line in console if "error:" in line.lower() or "aborted" in line.lower()]
        if errors:
            raise StepFailed("the game logged errors: " + " | ".join(errors[:5]))
        print("1 passed, 0 failed")
    except StepFailed as e:
        print(f"FAIL {e}")
        with open(os.path.join(args.out, "console.txt"), "w") as f:
            f.write("\n".join(p.console()))
        print("0 passed, 1 failed")
        code = 1
    finally:
        browser.close()
        server.shutdown()
        shutil.rmtree(browser.profile, ignore_errors=True)
    return code


if __name__ == "__main__":
    sys.exit(main())
