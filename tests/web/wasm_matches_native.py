#!/usr/bin/env python3
"""The page's game and the desktop's are the same game: the headless WebAssembly build under node
and the native build, given the same seed and input, end in the same state and the same save.

For each (seed, seconds, input) case both run from an empty data directory; their final state JSON
must be byte for byte the same, and so must the save's keys and values (the files themselves differ
in SQLite's own bookkeeping: the two builds carry different SQLite versions), but for the device's
login secret: that is drawn from the system's entropy on the first start, so each build's must be
well formed and the two must differ. Each case is also checked to have played (a score), so that
two games that never left the menu cannot pass as equal.

    tests/web/wasm_matches_native.py --native build/railrush --wasm build-web/game/railrush-node.js
"""

import argparse
import concurrent.futures
import json
import os
import re
import sqlite3
import subprocess
import sys
import tempfile

# The player's own gestures: PLAY tapped where it is drawn once the menu is up (40 s in), swipes
# and a double-tap.
PLAYED_BY_HAND = """wait 40
tap-on btnplay
wait 1.5
swipe left
wait 0.7
swipe up
wait 1.1
swipe right
frames 20
double-tap
wait 2
swipe down
wait 3
swipe left
wait 25
"""

# (seed, seconds, input): the bot plays eight seeds for ten minutes and one for an hour; one case is
# the script above.
CASES = [(seed, 600, "autoplay") for seed in (1, 2, 3, 5, 7, 11, 13, 2024)] + [
    (42, 3600, "autoplay"),
    (5, 90, "script"),
]
SECRET = "device_secret"
def save_contents(data_dir):
    path = os.path.join(data_dir, "save.sqlite3")
    if not os.path.exists(path):
        return None
    with sqlite3.connect(f"file:{path}?mode=ro", uri=True) as db:
        return sorted(db.execute("SELECT key, value FROM kv").fetchall())


def run(command, data_dir, state, seed, seconds, how, script):
    args = command + ["--headless", "--seed", str(seed), "--seconds", str(seconds), "--data-dir", data_dir,
                      "--state-out", state]
    args += ["--autoplay"] if how == "autoplay" else ["--script", script]
    done = subprocess.run(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=900)
    if done.returncode != 0:
        # node prints the line of script a fault was thrown from: the page's whole script is one line.
        lines = [line[:300] for line in done.stderr.decode(errors="replace").splitlines() if line.strip()]
        raise RuntimeError(f"{' '.join(args)} exited with {done.returncode}: {' | '.join(lines[-8:])}")
    with open(state, "rb") as f:
        return f.read(), save_contents(data_dir)


def check(case, native, wasm, work):
    seed, seconds, how = case
    name = f"seed {seed}, {seconds} s, {how}"
    script = os.path.join(work, "played-by-hand.txt")
    results = {}
    for build, command in (("native", native), ("wasm", wasm)):
        folder = os.path.join(work, f"{seed}-{seconds}-{how}-{build}")
        os.makedirs(folder)
        results[build] = run(command, os.path.join(folder, "data"), os.path.join(folder, "state.json"), seed,
                             seconds, how, script)
    (native_state, native_save), (wasm_state, wasm_save) = results["native"], results["wasm"]
    faults = []
    a, b = json.loads(native_state), json.loads(wasm_state)
    if a != b:
        differing = sorted(k for k in set(a) | set(b) if a.get(k) != b.get(k))
        faults.append(f"the final states differ in {', '.join(differing) or 'their text'}")
    if native_save is None or wasm_save is None:
        faults.append("no save was written")
    else:
        a, b = dict(native_save), dict(wasm_save)
        for build, save in (("native", a), ("wasm", b)):
            if not re.fullmatch(r"[0-9a-f]{64}", str(save.get(SECRET, ""))):
                faults.append(f"the {build} save has no well-formed {SECRET}")
        if a.get(SECRET) == b.get(SECRET):
            faults.append(f"both builds drew the same {SECRET}: it does not come from the system's entropy")
        differing = sorted(k for k in set(a) | set(b) if a.get(k) != b.get(k) and k != SECRET)
        if differing:
            faults.append(f"the saves differ in {', '.join(differing)}")
        if not json.loads(native_state).get("flow", {}).get("score") and not int(a.get("record.bestscore") or 0):
            faults.append("the game never got to play (no score)")
    return name, faults


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--native", required=True)
    parser.add_argument("--wasm", required=True)
    parser.add_argument("--jobs", type=int, default=2)
    args = parser.parse_args()
    if not os.path.exists(args.wasm):
        sys.exit(f"no web build at {args.wasm}: run make web first")
    native = [os.path.abspath(args.native)]
    wasm = ["node", "--no-experimental-fetch", "--stack-size=4000", os.path.abspath(args.wasm)]
    failed = passed = 0
    with tempfile.TemporaryDirectory(prefix="rr-wasm-") as work:
        with open(os.path.join(work, "played-by-hand.txt"), "w") as f:
            f.write(PLAYED_BY_HAND)
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            for name, faults in pool.map(lambda c: check(c, native, wasm, work), CASES):
                if faults:
                    failed += 1
                    print(f"FAIL {name}: {'; '.join(faults)}")
                else:
                    passed += 1
                    print(f"ok   {name}: same state and save")
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
