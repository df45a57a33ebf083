#!/usr/bin/env python3
"""Plays Rail Rush in a real window, the way a player does, and checks what the screen shows.

A private X server (Xvfb, 540x960, on a display number it picks itself) runs the real `railrush`
binary on a fresh install: a temporary data directory, HOME and XDG directories, and a fixed seed;
a headless launch first makes the save, into which the driver puts 1500 coins for the shop.
xdotool is the player's hands: mouse swipes and taps on the window and key presses. Every step is a
screenshot of the whole screen (read straight from the X server), saved in the output directory
and checked for the pixels that tell the step:

   1 loading    the loading screen's night-blue back and its gold bar filling
   2 menu       the house advert (if one opens) closed with its X; the green PLAY button, gold SHOP
   3 shop       SHOP tapped: the shop's balance reads the coins saved before the session
   4 box        the mystery box bought in the shop opens in front of it (500 coins, once), is opened
                and collected, and the shop is back; its X goes back to the menu
   5 run        PLAY tapped: the pause button and the HUD's white score digits; the runner on screen
   6 right      a mouse swipe to the right: the runner leaves the middle lane before the first train;
                the HUD's score has moved on
   6 left       a mouse swipe to the left: back to the middle, before the train on the right
   7 jump       the Up key: the runner rises over the low barriers
   8 pause      past the low barriers: the pause button, QUICK RESUME and its countdown; Escape (the
                back key) pauses again and Escape resumes through the countdown; the run goes on
   9 revive     no roll under the high barriers: the run ends and the "save me" offer shows its
                USE KEYS button (grey: no keys are held) and its red countdown, which runs down; the player lets it
  10 new best   the first run's score is a best: its card on the slate back, and the figure; a tap
  11 score      the score panel: gold RUN OVER, the blue card, red HOW DID I DIE?, green PLAY AGAIN
     watch      HOW DID I DIE? tapped: the last seconds before the crash play over the window under
                the red REPLAY band and move on; a tap skips them; the score panel is back, its figures
                and the save as they were, and the replay ended where the game stood
  12 close      the window is closed as a window manager closes it (WM_DELETE_WINDOW); the game
                exits with 0, its last state shows the score panel, and the save holds a best score
                that only a run past both trains and over the low barriers reaches, and the
                finished tutorial; its log holds no error
  11 replay     the launch's run record, replayed headless, ends on the same state as the window
                did, and --verify proves the run's score: a window launch replays exactly

The first run of a fresh install is the tutorial stretch: one train in the middle lane, one on the
right, a row of low barriers and a row of high ones, always in the same places. The first swipe is
timed from the tap on PLAY; the others wait for what the player would watch for (the middle train
gone past, the low barriers coming near), so that a slow machine slows the cues with the game.
Each move is checked on the screen after it is made.

    tests/e2e/play_in_window.py --game build/railrush --out /tmp/e2e [--docs docs/screenshots]

Exit status 0 when every step passes; otherwise 1, naming the step that failed, with its
screenshots (failed-STEP.png is the last screen seen) and the game's log kept in the output
directory.
"""

import argparse
import ctypes
import json
import os
import re
import select
import shutil
import signal
import socket
import sqlite3
import struct
import subprocess
import sys
import threading
import time
import zlib

WIDTH, HEIGHT = 540, 960
SEED = 7
# What the player has saved up before the session, and what a mystery box costs in the shop.
SAVED_COINS = 1500
BOX_PRICE = 500

# The interface's palette (content/InterfaceKit.h).
NIGHT = (0x14, 0x21, 0x3D)
SEA = (0x1D, 0x4E, 0x89)
SUN = (0xFF, 0xB7, 0x03)
LEAF = (0x2B, 0xB6, 0x73)
BERRY = (0xE6, 0x39, 0x46)
WHITE = (0xFF, 0xFF, 0xFF)
# A button that cannot do what it says.
FADED = (0x5C, 0x67, 0x7D)
# The loading bar's dark track, as drawn.
BAR_TRACK = (0x0E, 0x17, 0x30)
# The new-best view: its card and the slate back behind the figure.
BEST_CARD = (0x26, 0x34, 0x4F)
SLATE = (0x8C, 0xA1, 0xB8)

# The tutorial stretch, in seconds after the tap on PLAY (the tutorial runs at 0.6 of normal pace).
# The run goes live at 0.8 s and takes swipes from 2.45 s, when it reaches full pace. The runner
# meets the middle train at 4.2 s unless it has swiped right by 3.8 s: the swipe right is made at
# 3.1 s. It meets the train on the right at 6.2 s unless it has swiped back left between 4.9 s (past
# the middle train's end) and 6.0 s: the swipe left is made when the middle train, which fills the
# bottom left of the screen from 4.4 s as the runner passes it, has gone off the screen (5.4 s). It
# clears the low barriers with a jump from 6.5 s to 7.4 s: the Up key is pressed when their red
# stripes come down the screen to y = 420 (6.93 s). With no roll, the high barriers end the run
# at 9.3 s. The cues on the screen keep the moves in their windows however slowly the game runs;
# only the first is timed by the clock.
RIGHT_AT = 3.1
# How far each move must carry the runner on screen (px), and how long it may take to show (s).
MOVED_AT_LEAST = 40
MOVE_SHOWS_WITHIN = {"right": 1.0, "left": 1.0, "jump": 1.2}


class StepFailed(Exception):
    def __init__(self, step, message):
        super().__init__(f"step '{step}': {message}")
        self.step = step


# --- Pictures ---------------------------------------------------------------------------------

class Shot:
    """One screenshot: 8-bit RGB rows from the top left."""

    def __init__(self, rgb, width=WIDTH, height=HEIGHT):
        self.rgb, self.w, self.h = rgb, width, height

    def px(self, x, y):
        i = (y * self.w + x) * 3
        return self.rgb[i], self.rgb[i + 1], self.rgb[i + 2]

    def share(self, box, colour, tol=28):
        """The share of the pixels in box (x0, y0, x1, y1) within tol of colour on each channel."""
        x0, y0, x1, y1 = box
        hit = total = 0
        for y in range(y0, y1, 2):
            row = y * self.w * 3
            for x in range(x0, x1, 2):
                i = row + x * 3
                total += 1
                if (abs(self.rgb[i] - colour[0]) <= tol and abs(self.rgb[i + 1] - colour[1]) <= tol
                        and abs(self.rgb[i + 2] - colour[2]) <= tol):
                    hit += 1
        return hit / max(total, 1)

    def save_png(self, path):
        stride = self.w * 3
        raw = b"".join(b"\0" + self.rgb[y * stride:(y + 1) * stride] for y in range(self.h))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0)))
            f.write(chunk(b"IDAT", zlib.compress(raw, 6)))
            f.write(chunk(b"IEND", b""))


def runner_spot(shot, top=300):
    """(pixels, mean x, mean y) of the runner's dress below `top`, or (0, None, None).

    The first character of a fresh install wears a light blue dress (0x8ECAE6). Lit and shaded it
    keeps its hue (191 to 216 degrees), a middling saturation (0.30 to 0.55) and a bright value
    (over 0.7); the rails' pale cyan is far less saturated, and the sky lies higher up."""
    n = sx = sy = 0
    w, rgb = shot.w, shot.rgb
    for y in range(top, shot.h, 2):
        row = y * w * 3
        for k, b in enumerate(rgb[row + 2:row + w * 3:6]):
            if b <= 178:
                continue
            i = row + k * 6
            r, g = rgb[i], rgb[i + 1]
            span = b - r
            if r <= g <= b and 0.30 * b < span < 0.55 * b and 0.40 * span < g - r < 0.817 * span:
                n += 1
                sx += 2 * k
                sy += y
    return (n * 4, sx / n, sy / n) if n else (0, None, None)


# --- The X server, the game and the player's hands ----------------------------------------------

def die_with_parent():
    """In the child before exec: the X server and the game end if this driver is killed outright."""
    ctypes.CDLL(None).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


class XServer:
    """A bare X11 client on the server's local socket, for what xdotool does not do: reading the
    screen (GetImage) and sending the window manager's close message."""

    def __init__(self, display):
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.settimeout(20)
        self.sock.connect(f"/tmp/.X11-unix/X{display.lstrip(':')}")
        self.sock.sendall(struct.pack("<BxHHHHxx", ord("l"), 11, 0, 0, 0))
        head = self.recv(8)
        extra = self.recv(struct.unpack("<H", head[6:8])[0] * 4)
        if head[0] != 1:
            raise StepFailed("display", "the X server refused the connection")
        vendor_len, _, _, formats, byte_order = struct.unpack("<HHBBB", extra[16:23])
        at = 32 + (vendor_len + 3) // 4 * 4
        bpp = {extra[at + 8 * i]: extra[at + 8 * i + 1] for i in range(formats)}
        at += 8 * formats
        self.root, = struct.unpack("<I", extra[at:at + 4])
        visual, = struct.unpack("<I", extra[at + 32:at + 36])
        depths, at = extra[at + 39], at + 40
        masks = None
        for _ in range(depths):
            visuals, = struct.unpack("<H", extra[at + 2:at + 4])
            for v in range(visuals):
                entry = extra[at + 8 + 24 * v:at + 32 + 24 * v]
                if struct.unpack("<I", entry[:4])[0] == visual:
                    masks = struct.unpack("<III", entry[8:20])
            at += 8 + 24 * visuals
        # Pixels come as 32-bit little-endian words of 0x00RRGGBB: bytes B, G, R, unused.
        if byte_order != 0 or bpp.get(24) != 32 or masks != (0xFF0000, 0xFF00, 0xFF):
            raise StepFailed("display", f"unexpected pixel format: byte order {byte_order}, {bpp.get(24)} bits "
                                        f"a pixel, masks {masks}")

    def recv(self, n):
        data = bytearray()
        while len(data) < n:
            chunk = self.sock.recv(min(n - len(data), 1 << 20))
            if not chunk:
                raise StepFailed("display", "the X server closed the connection")
            data += chunk
        return bytes(data)

    def reply(self):
        while True:
            head = self.recv(32)
            if head[0] == 1:
                return head + self.recv(struct.unpack("<I", head[4:8])[0] * 4)
            if head[0] == 0:
                raise StepFailed("display", f"the X server answered with error {head[1]}")
            # An event every client gets (xdotool's keys send MappingNotify): not ours to answer.

    def atom(self, name):
        raw = name.encode()
        pad = b"\0" * ((4 - len(raw) % 4) % 4)
        self.sock.sendall(struct.pack("<BBHHxx", 16, 0, 2 + (len(raw) + len(pad)) // 4, len(raw)) + raw + pad)
        return struct.unpack("<I", self.reply()[8:12])[0]

    def screen(self):
        """The whole screen, as RGB bytes."""
        self.sock.sendall(struct.pack("<BBHIhhHHI", 73, 2, 5, self.root, 0, 0, WIDTH, HEIGHT, 0xFFFFFFFF))
        words = self.reply()[32:32 + WIDTH * HEIGHT * 4]
        rgb = bytearray(WIDTH * HEIGHT * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = words[2::4], words[1::4], words[0::4]
        return bytes(rgb)

    def close_window(self, window):
        """What a window manager sends when the player clicks the window's close button."""
        protocols, delete = self.atom("WM_PROTOCOLS"), self.atom("WM_DELETE_WINDOW")
        event = struct.pack("<BBHII5I", 33, 32, 0, window, protocols, delete, 0, 0, 0, 0)
        self.sock.sendall(struct.pack("<BBHII", 25, 0, 11, window, 0) + event)
        self.atom("WM_NAME")  # a round trip: the server has taken the event (or answers its error)


class Session:
    def __init__(self, game, out, docs):
        self.game_path, self.out, self.docs = game, out, docs
        self.xvfb = self.game = self.x = None
        self.state = None
        self.display = None
        self.window = None
        self.shots = []
        self.ground_y = None  # the runner's height on screen before its jump
        self.t0 = time.monotonic()
        root = os.path.join(out, "install")
        shutil.rmtree(root, ignore_errors=True)
        self.home = os.path.join(root, "home")
        self.data = os.path.join(root, "data")
        self.state_path = os.path.join(out, "state.json")
        self.record_path = os.path.join(out, "run.rec")
        for d in (self.home, self.data):
            os.makedirs(d)
        # Only this driver's own pictures of an earlier run go.
        for name in os.listdir(out):
            if re.fullmatch(r"(\d\d-[a-z-]+|failed-[a-z-]+)\.png", name):
                os.remove(os.path.join(out, name))
        if os.path.exists(self.state_path):
            os.remove(self.state_path)

    def say(self, text):
        print(f"[{time.monotonic() - self.t0:5.1f} s] {text}", flush=True)

    def env(self):
        e = {k: v for k, v in os.environ.items() if not k.startswith(("SDL_", "XDG_", "WAYLAND"))}
        e.update(DISPLAY=self.display, HOME=self.home,
                 XDG_DATA_HOME=os.path.join(self.home, ".local/share"),
                 XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                 XDG_CACHE_HOME=os.path.join(self.home, ".cache"))
        e.pop("XAUTHORITY", None)
        return e

    def start_display(self):
        read_end, write_end = os.pipe()
        log = open(os.path.join(self.out, "xvfb.log"), "wb")
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{WIDTH}x{HEIGHT}x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=log, stderr=log, preexec_fn=die_with_parent)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 20
        while not number.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([read_end], [], [], left)[0]:
                raise StepFailed("display", "Xvfb did not report a display number within 20 s")
            chunk = os.read(read_end, 16)
            if not chunk:
                raise StepFailed("display", f"Xvfb exited ({self.xvfb.wait()}); see xvfb.log")
            number += chunk
        os.close(read_end)
        self.display = ":" + number.decode().strip()
        self.x = XServer(self.display)
        self.say(f"Xvfb on display {self.display}")

    def start_game(self):
        # The game tells where its widgets are: a state line every tenth of a second (for as long as
        # the session can last), read as it comes; taps go where the latest line puts a button.
        script = os.path.join(self.out, "dumps.txt")
        with open(script, "w") as f:
            f.write("wait 0.1\ndump\n" * 6000)
        err = open(os.path.join(self.out, "game.err"), "wb")
        self.game = subprocess.Popen(
            [self.game_path, "--seed", str(SEED), "--data-dir", self.data, "--state-out", self.state_path,
             "--script", script, "--record", self.record_path],
            env=self.env(), stdout=subprocess.PIPE, stderr=err, preexec_fn=die_with_parent)
        threading.Thread(target=self.read_states, daemon=True).start()
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            self.check_running("window")
            found = self.xdotool("search", "--name", "^Rail Rush$", check=False).split()
            if found:
                self.window = int(found[0])
                break
            time.sleep(0.1)
        else:
            raise StepFailed("window", "no window named Rail Rush opened within 20 s")
        geometry = self.xdotool("getwindowgeometry", "--shell", str(self.window))
        g = dict(line.split("=", 1) for line in geometry.split())
        if (int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"])) != (0, 0, WIDTH, HEIGHT):
            raise StepFailed("window", f"the window is not {WIDTH}x{HEIGHT} at the top left: {g}")
        self.xdotool("windowfocus", "--sync", str(self.window))
        self.say(f"game window 0x{self.window:x}, pid {self.game.pid}")

    def seed_save(self):
        """A first, headless launch makes the save; the player has saved up coins for the shop."""
        done = subprocess.run([self.game_path, "--headless", "--frames", "5", "--data-dir", self.data],
                              env=self.env(), capture_output=True, timeout=60)
        if done.returncode != 0:
            raise StepFailed("seed", f"the headless launch exited with {done.returncode}")
        save = os.path.join(self.data, "save.sqlite3")
        db = sqlite3.connect(save)
        try:
            with db:
                db.execute("INSERT OR REPLACE INTO kv (key, value) VALUES ('coin', ?)", (SAVED_COINS,))
        finally:
            db.close()  # the game takes the save for itself alone

    def panels(self):
        return (self.state or {}).get("panels", [])

    def wait_panel(self, step, name, shown=True, timeout=5):
        """Until the game's state lists the panel as shown (or no longer)."""
        deadline = time.monotonic() + timeout
        while (name in self.panels()) != shown:
            self.check_running(step)
            if time.monotonic() > deadline:
                self.grab().save_png(os.path.join(self.out, f"failed-{step}.png"))
                raise StepFailed(step, f"{name} {'did not show' if shown else 'stayed'} within {timeout:g} s; "
                                       f"shown: {self.panels()}")
            time.sleep(0.05)

    def read_states(self):
        with open(os.path.join(self.out, "game.out"), "wb") as out:
            for line in self.game.stdout:
                if line.startswith(b"{"):
                    try:
                        self.state = json.loads(line)
                    except ValueError:
                        pass
                else:
                    out.write(line)

    def widgets(self):
        """The widgets that take taps now, by name: rect (left, top, right, bottom) in screen pixels
        and the widget a tap at its centre reaches."""
        found = {}
        for w in (self.state or {}).get("widgets", []):
            x, y, width, height = w["rect"]
            found[w["name"]] = (x, HEIGHT - y - height, x + width, HEIGHT - y), w["top"]
        return found

    def rect_of(self, name):
        got = self.widgets().get(name)
        return tuple(round(v) for v in got[0]) if got else None

    def tap_on(self, step, name, timeout=5):
        """A click at the centre of the named widget as the game last drew it; it must be on top."""
        deadline = time.monotonic() + timeout
        while True:
            got = self.widgets().get(name)
            if got and got[1] == name:
                (x0, y0, x1, y1), _ = got
                self.tap(round((x0 + x1) / 2), round((y0 + y1) / 2))
                return
            if time.monotonic() > deadline:
                why = f"covered by {got[1]}" if got else "not on the screen"
                raise StepFailed(step, f"cannot tap {name}: {why}")
            time.sleep(0.05)

    def check_running(self, step):
        if self.game.poll() is not None:
            raise StepFailed(step, f"the game exited with code {self.game.returncode}")

    def xdotool(self, *args, check=True):
        try:
            done = subprocess.run(["xdotool", *map(str, args)], env=self.env(), capture_output=True, text=True,
                                  timeout=20)
        except subprocess.TimeoutExpired:
            raise StepFailed("input", f"xdotool {' '.join(map(str, args))} did not finish within 20 s")
        if check and done.returncode != 0:
            raise StepFailed("input", f"xdotool {' '.join(map(str, args))}: {done.stderr.strip()}")
        return done.stdout

    def grab(self):
        return Shot(self.x.screen())

    def keep(self, shot, name):
        """Keeps the step's screenshot; they are written at the end, out of the run's way."""
        self.shots.append((name, shot))

    def write_shots(self):
        for index, (name, shot) in enumerate(self.shots, 1):
            path = os.path.join(self.out, f"{index:02d}-{name}.png")
            shot.save_png(path)
            if self.docs:
                shutil.copyfile(path, os.path.join(self.docs, f"e2e-{index}-{name}.png"))

    def wait_for(self, step, what, test, timeout, act=None, interval=0.1):
        """Screenshots until test(shot) holds; act(shot) may answer what it sees meanwhile."""
        deadline = time.monotonic() + timeout
        while True:
            self.check_running(step)
            shot = self.grab()
            if test(shot):
                return shot
            if time.monotonic() > deadline:
                shot.save_png(os.path.join(self.out, f"failed-{step}.png"))
                raise StepFailed(step, f"{what} did not show within {timeout:g} s (last screen: failed-{step}.png)")
            if act:
                act(shot)
            time.sleep(interval)

    def tap(self, x, y):
        self.xdotool("mousemove", x, y, "click", "1")

    def swipe(self, dx, dy, x=WIDTH // 2, y=HEIGHT * 5 // 8, steps=6):
        """A finger's swipe: press, a few moves 16 ms apart, release."""
        args = ["mousemove", x, y, "mousedown", "1"]
        for k in range(1, steps + 1):
            args += ["sleep", "0.016", "mousemove", x + dx * k // steps, y + dy * k // steps]
        self.xdotool(*args, "mouseup", "1")

    def key(self, name):
        self.xdotool("key", name)

    def close_window(self):
        self.x.close_window(self.window)

    def stop(self):
        if self.x:
            self.x.sock.close()
        for proc in (self.game, self.xvfb):
            if proc and proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(5)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()


# --- What each screen must show -------------------------------------------------------------------

def loading_shown(shot):
    # The night-blue back, and the bar's dark track with the gold fill not yet at its end. The
    # loading follows the work now and is up for a second or two, and the title's letters fly in
    # across the bar meanwhile, so any row of the bar clear of them will do, from empty to nearly
    # full.
    if shot.share((0, 200, WIDTH, 600), NIGHT, 12) < 0.85:
        return False
    return any(shot.share((400, y, 460, y + 1), BAR_TRACK, 12) > 0.9 and
               (shot.share((80, y, 120, y + 1), SUN, 30) > 0.9 or shot.share((84, y, 120, y + 1), BAR_TRACK, 12) > 0.9)
               for y in range(560, HEIGHT - 40, 2))


def band(rect, top, bottom):
    """Rows of a widget's rect, as fractions of its height from its top."""
    x0, y0, x1, y1 = rect
    h = y1 - y0
    return (x0 + 4, round(y0 + h * top), x1 - 4, round(y0 + h * bottom))


def menu_shown(s, shot):
    # The PLAY button, green above and below its white word, and the gold SHOP button; an advert's
    # shade over the menu darkens both.
    play, shop = s.rect_of("btnplay"), s.rect_of("btnopenshopinthemain")
    if not play or not shop:
        return False
    green = shot.share(band(play, 0.08, 0.2), LEAF, 20) > 0.9 and shot.share(band(play, 0.8, 0.92), LEAF, 20) > 0.9
    word = 0.1 < shot.share(band(play, 0.3, 0.7), WHITE, 30) < 0.6
    return green and word and shot.share(band(shop, 0.3, 0.7), SUN, 20) > 0.6


def hud_shown(shot):
    pause = shot.share((22, 22, 88, 88), SEA, 40) > 0.35
    digits = shot.share(SCORE_DIGITS, WHITE, 40)
    return pause and 0.03 < digits < 0.6


def revive_shown(shot):
    # USE KEYS is green while the keys it asks for are held, grey without them.
    use = max(shot.share((125, 580, 415, 596), LEAF, 30), shot.share((125, 580, 415, 596), FADED, 30))
    return (use > 0.8 and shot.share((60, 240, 480, 250), NIGHT, 25) > 0.8
            and shot.share((95, 497, 160, 512), BERRY, 40) > 0.6)


def countdown_length(shot):
    """How far the revive offer's red countdown bar reaches, in pixels."""
    return sum(1 for x in range(90, 452) if shot.share((x, 503, x + 1, 508), BERRY, 40) > 0.5)


def train_red(r, g, b):
    return r > 150 and g < 90 and b < 100


def train_body(r, g, b):
    """The middle train's red sides or its lavender roof, as drawn."""
    return train_red(r, g, b) or (abs(r - 188) <= 20 and abs(g - 204) <= 20 and abs(b - 240) <= 16)


def share_of(shot, box, kind):
    x0, y0, x1, y1 = box
    hit = total = 0
    for y in range(y0, y1, 2):
        for x in range(x0, x1, 2):
            total += 1
            if kind(*shot.px(x, y)):
                hit += 1
    return hit / max(total, 1)


# Low on the left of the screen, where the middle train goes by as the runner passes it on the right.
PASSING_ON_THE_LEFT = (0, 450, 110, HEIGHT)


def middle_train_beside(shot):
    return share_of(shot, PASSING_ON_THE_LEFT, train_body) > 0.3


def middle_train_gone(shot):
    return share_of(shot, PASSING_ON_THE_LEFT, train_body) < 0.01


def low_barriers_near(shot):
    """The low barriers' red stripes across the middle lane, their lower edge come down to y = 420."""
    return any(share_of(shot, (150, y, 390, y + 1), train_red) > 0.15 for y in range(420, 760, 4))


def white_changed(a, b, box):
    """The share of the pixels in box that are white in one shot and not in the other: digits that
    changed, whatever moves behind their translucent box."""
    x0, y0, x1, y1 = box

    def white(p):
        return min(p) > 215

    n = total = 0
    for y in range(y0, y1, 2):
        for x in range(x0, x1, 2):
            total += 1
            if white(a.px(x, y)) != white(b.px(x, y)):
                n += 1
    return n / max(total, 1)


SCORE_DIGITS = (300, 30, 515, 85)


def new_best_shown(shot):
    # The dark card with its gold title on the slate back, and the figure standing in the middle.
    card = shot.share((45, 60, 495, 78), BEST_CARD, 16) > 0.9 and shot.share((45, 230, 495, 240), BEST_CARD, 16) > 0.9
    title = 0.2 < shot.share((55, 85, 485, 118), SUN, 30) < 0.8
    back = shot.share((0, 270, 150, 840), SLATE, 16) > 0.95
    figure = shot.share((200, 360, 340, 820), SLATE, 16) < 0.5
    return card and title and back and figure


def score_shown(shot):
    return (shot.share((100, 60, 440, 110), SUN, 30) > 0.2 and shot.share((45, 460, 495, 500), SEA, 25) > 0.6
            and shot.share((100, 708, 440, 722), LEAF, 30) > 0.8 and shot.share((0, 620, 100, 680), NIGHT, 12) > 0.9
            and shot.share((130, 630, 410, 670), BERRY, 30) > 0.5)


def replay_shown(shot):
    """The replay laid over the window: the world again (no night-blue panel) and the red REPLAY band
    along the bottom."""
    return shot.share((150, 850, 390, 905), BERRY, 30) > 0.4 and shot.share((45, 460, 495, 500), SEA, 25) < 0.3


# --- The player's session -----------------------------------------------------------------------

def play(s):
    s.start_display()
    s.seed_save()
    s.start_game()

    shot = s.wait_for("loading", "the loading screen", loading_shown, 15, interval=0.02)
    s.keep(shot, "loading")
    s.say("loading screen up")

    def close_advert(shot):
        if "HouseAdClose" in s.widgets():
            s.say("a house advert is up: closing it with its X")
            s.tap_on("advert", "HouseAdClose")
            time.sleep(0.3)

    shot = s.wait_for("menu", "the main menu's PLAY button", lambda shot: menu_shown(s, shot), 60, act=close_advert,
                      interval=0.2)
    s.keep(shot, "menu")
    s.say("main menu up")

    shop_and_box(s)
    shot = s.wait_for("menu", "the main menu again", lambda shot: menu_shown(s, shot), 10, act=close_advert)

    s.tap_on("menu", "btnplay")
    tapped = time.monotonic()
    s.say("PLAY tapped")

    at = tapped + 1.2 - time.monotonic()
    if at > 0:
        time.sleep(at)
    shot = s.wait_for("run", "the HUD (pause button, score digits)", hud_shown, 3)
    s.keep(shot, "run")
    first_hud = shot
    n, mid_x, _ = runner_spot(shot)
    if n < 400:
        raise StepFailed("run", f"the runner is not on screen ({n} pixels of its colours)")
    s.say(f"run live, runner at x={mid_x:.0f} ({n} px)")

    def right_cue():
        at = tapped + RIGHT_AT - time.monotonic()
        if at > 0:
            time.sleep(at)
        elif at < -0.4:
            raise StepFailed("right", f"the driver fell {-at:.1f} s behind the run: the machine is too slow")
        return s.grab()

    def left_cue():
        s.wait_for("left", "the middle train passing on the left", middle_train_beside, 6, interval=0.03)
        return s.wait_for("left", "the middle train going off the screen", middle_train_gone, 4, interval=0.03)

    def jump_cue():
        return s.wait_for("jump", "the low barriers coming near", low_barriers_near, 6, interval=0.03)

    moves = [("right", "swipe right", right_cue, lambda: s.swipe(150, 0), lambda a, b: b[0] - a[0]),
             ("left", "swipe left", left_cue, lambda: s.swipe(-150, 0), lambda a, b: a[0] - b[0]),
             ("jump", "Up key", jump_cue, lambda: s.key("Up"), lambda a, b: a[1] - b[1])]
    for step, what, cue, act, toward in moves:
        n, x, y = runner_spot(cue())
        if not n:
            raise StepFailed(step, "the runner is not on screen before the move")
        before = (x, y)
        made = time.monotonic() - tapped
        act()
        # Watched until it has clearly moved (twice the least), the shot of its furthest kept.
        least, best, best_shot = MOVED_AT_LEAST, 0, None
        until = time.monotonic() + MOVE_SHOWS_WITHIN[step]
        while time.monotonic() < until and best < 2 * least:
            shot = s.grab()
            n, x, y = runner_spot(shot)
            if n and toward(before, (x, y)) > best:
                best, best_shot = toward(before, (x, y)), shot
            time.sleep(0.02)
        if best < least:
            if best_shot:
                best_shot.save_png(os.path.join(s.out, f"failed-{step}.png"))
            raise StepFailed(step, f"after the {what} the runner moved {best:.0f} px that way, less than {least}")
        s.keep(best_shot, step)
        s.say(f"{what} {made:.2f} s into the run: the runner moved {best:.0f} px")
        if step == "jump":
            s.ground_y = before[1]
        if step == "right" and white_changed(first_hud, s.grab(), SCORE_DIGITS) < 0.02:
            raise StepFailed("right", "the HUD's score did not change as the runner ran")

    pause_and_back(s)

    shot = s.wait_for("revive", "the revive offer after the crash", revive_shown, 10)
    s.keep(shot, "revive")
    full = countdown_length(shot)
    s.say(f"crashed; the revive offer is up (countdown {full} px), letting it run out")
    time.sleep(0.5)
    later = s.grab()
    if revive_shown(later) and countdown_length(later) >= full - 10:
        later.save_png(os.path.join(s.out, "failed-revive.png"))
        raise StepFailed("revive", f"the countdown stood still at {full} px")

    shot = s.wait_for("new-best", "the new best score", new_best_shown, 15)
    time.sleep(0.5)
    s.keep(s.grab(), "new-best")
    s.say("new best shown; tapping to continue")
    s.tap(270, 880)

    shot = s.wait_for("score", "the score panel", score_shown, 10, act=close_advert)
    time.sleep(2.5)  # the figures count up
    shot = s.grab()
    if not score_shown(shot):
        raise StepFailed("score", "the score panel went away")
    s.keep(shot, "score")
    s.say("score panel up")

    watch_the_crash(s)

    s.close_window()
    s.say("window closed")
    try:
        code = s.game.wait(10)
    except subprocess.TimeoutExpired:
        raise StepFailed("close", "the game did not exit within 10 s of its window closing")
    if code != 0:
        raise StepFailed("close", f"the game exited with code {code}")
    check_records(s)
    check_replay(s)


def watch_the_crash(s):
    """HOW DID I DIE? on the score panel: the last seconds before the crash play again over the window
    under a REPLAY label, moving; a tap skips the rest and the score panel is back as it was."""
    before = s.state
    s.tap_on("watch", "btnhowdidIdie")
    # The tap is answered at once: until the replay's window is up, the button waits, faded, saying
    # LOADING... (a short launch is played up to its last seconds in a fraction of a second, so the
    # replay may come first; the panel must not stay as it was for long).
    deadline = time.monotonic() + 0.6
    while time.monotonic() < deadline:
        asked = s.grab()
        if replay_shown(asked):
            s.say("the replay came before a picture of the waiting button")
            break
        if asked.share((45, 460, 495, 500), SEA, 25) > 0.6 and asked.share((130, 630, 410, 670), BERRY, 30) < 0.3:
            s.keep(asked, "replay-asked")
            s.say("the button waits for the replay")
            break
        time.sleep(0.02)
    else:
        asked.save_png(os.path.join(s.out, "failed-replay-asked.png"))
        raise StepFailed("watch", "the button does not answer the tap: the panel stays as it was")
    shot = s.wait_for("watch", "the replay of the crash", replay_shown, 15, interval=0.05)
    s.keep(shot, "replay")
    time.sleep(1.0)
    later = s.grab()
    if not replay_shown(later) or later.rgb == shot.rgb:
        later.save_png(os.path.join(s.out, "failed-replay.png"))
        raise StepFailed("watch", "the replay does not play on")
    s.say("the last seconds play again under REPLAY; tapping to skip")
    s.tap(270, 400)
    s.wait_for("watch", "the score panel after the replay", score_shown, 5)
    time.sleep(0.5)
    after = s.state
    for key in ("panels", "store", "flow"):
        if before.get(key) != after.get(key):
            raise StepFailed("watch", f"the game is not as it was before the replay: its {key} changed")
    s.say("back on the score panel as it was")


def check_replay(s):
    replayed = os.path.join(s.out, "replay.json")
    done = subprocess.run([s.game_path, "--headless", "--replay", s.record_path, "--state-out", replayed],
                          env=s.env(), capture_output=True, timeout=60)
    if done.returncode != 0:
        raise StepFailed("replay", f"--replay exited with {done.returncode}: {done.stderr.decode()[-500:]}")
    with open(s.state_path) as f:
        live = json.load(f)
    with open(replayed) as f:
        again = json.load(f)
    if live != again:
        differ = sorted(k for k in set(live) | set(again) if live.get(k) != again.get(k))
        raise StepFailed("replay", f"the replay ends on another state than the window: {differ}")
    proved = subprocess.run([s.game_path, "--verify", s.record_path], env=s.env(), capture_output=True, timeout=60)
    lines = proved.stdout.decode().split()
    best = live["store"].get("coinmuving")
    if proved.returncode != 0 or lines[-2:] != ["score", str(best)]:
        raise StepFailed("replay", f"--verify said {proved.stdout.decode()!r} {proved.stderr.decode()[-300:]!r} "
                                   f"(code {proved.returncode}) for a run of {best}")
    s.say(f"replayed headless to the same state; verified score {best}; "
          f"record {os.path.getsize(s.record_path)} bytes")


def store(s):
    return (s.state or {}).get("store", {})


def shop_and_box(s):
    """The shop opened from the menu, a mystery box bought there, opened in front of it and collected."""
    s.tap_on("shop", "btnopenshopinthemain")
    s.wait_panel("shop", "shoppanel")
    time.sleep(0.3)
    s.keep(s.grab(), "shop")
    if store(s).get("coin") != SAVED_COINS:
        raise StepFailed("shop", f"the save holds {store(s).get('coin')} coins, not the {SAVED_COINS} put there")
    s.say(f"shop open with {SAVED_COINS} coins")

    s.tap_on("box", "MysteryBox_buy")
    s.wait_panel("box", "panelbox")
    time.sleep(0.3)
    s.keep(s.grab(), "box")
    paid = store(s).get("coin")
    if paid != SAVED_COINS - BOX_PRICE:
        raise StepFailed("box", f"the box took {SAVED_COINS - (paid or 0)} coins, not {BOX_PRICE}")
    covered = s.widgets().get("MysteryBox_buy")
    if covered and covered[1] == "MysteryBox_buy":
        raise StepFailed("box", "the shop's buy button can still be tapped through the box")
    s.tap_on("box", "btnopenbox")
    time.sleep(2.3)  # a box closes only two seconds after it was opened
    s.keep(s.grab(), "box-open")
    s.tap_on("box", "btnclosebox")
    s.wait_panel("box", "panelbox", shown=False)
    if "shoppanel" not in s.panels():
        raise StepFailed("box", f"the box did not go back to the shop: {s.panels()}")
    s.say(f"box bought, opened and collected in front of the shop; {store(s).get('coin')} coins left")
    s.tap_on("box", "btncloseshop")
    s.wait_panel("box", "shoppanel", shown=False)


def pause_and_back(s):
    """Both ways back from the pause: QUICK RESUME tapped, then Escape to pause and Escape to resume.
    Taken once the runner is down from its jump, before the high barriers."""
    def landed(shot):
        n, _, y = runner_spot(shot)
        return n and abs(y - s.ground_y) < 12
    s.wait_for("pause", "the runner down from its jump", landed, 2, interval=0.02)
    s.tap_on("pause", "BtnPause")
    s.wait_panel("pause", "panelpause")
    s.keep(s.grab(), "pause")
    s.tap_on("pause", "btnresumehere")
    s.wait_panel("pause", "panelpause", shown=False)
    s.wait_panel("pause", "showtextwhait", shown=False, timeout=6)
    s.say("paused; quick resume counted down")
    s.key("Escape")
    s.wait_panel("pause", "panelpause")
    s.key("Escape")
    s.wait_panel("pause", "panelpause", shown=False)
    s.wait_panel("pause", "showtextwhait", shown=False, timeout=6)
    s.say("paused with Escape and resumed with Escape through the countdown")


def check_records(s):
    try:
        with open(s.state_path) as f:
            state = json.load(f)
    except (OSError, ValueError) as e:
        raise StepFailed("records", f"no final state in {s.state_path}: {e}")
    if "panellost" not in state.get("panels", []):
        raise StepFailed("records", f"the game did not end on the score panel: {state.get('panels')}")
    save = os.path.join(s.data, "save.sqlite3")
    if not os.path.exists(save):
        raise StepFailed("records", f"no save at {save}")
    with sqlite3.connect(f"file:{save}?mode=ro", uri=True) as db:
        kv = dict(db.execute("SELECT key, value FROM kv"))
    best = int(kv.get("coinmuving", 0))
    # The middle train is at 53 points, the train on the right at 97, the high barriers past 150.
    if best < 150:
        raise StepFailed("records", f"the save's best score is {best}: the run did not get past the barriers' jump")
    if state["store"].get("coinmuving") != best:
        raise StepFailed("records", f"the game's last state and its save disagree on the best: "
                                    f"{state['store'].get('coinmuving')} and {best}")
    if int(kv.get("hd", 0)) != 1:
        raise StepFailed("records", "the save does not record the finished tutorial")
    with open(os.path.join(s.data, "railrush.log"), errors="replace") as f:
        errors = [line.strip() for line in f if line.startswith("error")]
    if errors:
        raise StepFailed("records", "the game logged errors: " + "; ".join(errors[:5]))
    with open(os.path.join(s.data, "railrush.log"), errors="replace") as f:
        if not any("the replay of the last seconds ended where this game is" in line for line in f):
            raise StepFailed("records", "the replay of the crash did not end where the game was")
    s.say(f"save: best {best}, coins {kv.get('coin')}, tutorial done")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--game", required=True, help="the railrush binary")
    parser.add_argument("--out", required=True, help="where the screenshots, logs and the install go")
    parser.add_argument("--docs", help="also copy the screenshots here as e2e-N-STEP.png")
    args = parser.parse_args()
    if not (os.path.isfile(args.game) and os.access(args.game, os.X_OK)):
        print(f"play_in_window: --game {args.game}: no such program", file=sys.stderr)
        return 1
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            print(f"play_in_window: {tool} is missing (scripts/install-deps installs it)", file=sys.stderr)
            return 1
    os.makedirs(args.out, exist_ok=True)
    if args.docs:
        os.makedirs(args.docs, exist_ok=True)
    s = Session(os.path.abspath(args.game), os.path.abspath(args.out), args.docs)

    def interrupted(signum, frame):
        raise StepFailed("interrupted", f"signal {signum}")

    signal.signal(signal.SIGTERM, interrupted)
    try:
        play(s)
    except StepFailed as e:
        print(f"FAILED at {e}", file=sys.stderr)
        print(f"screenshots and logs: {s.out}", file=sys.stderr)
        log = os.path.join(s.data, "railrush.log")
        if os.path.exists(log):
            with open(log, errors="replace") as f:
                tail = f.readlines()[-15:]
            print("game log (last lines):\n  " + "  ".join(tail), file=sys.stderr)
        return 1
    finally:
        s.stop()
        s.write_shots()
    s.say(f"passed: {len(s.shots)} screenshots in {s.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
