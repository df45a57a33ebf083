"""Proven scores: a run's record is replayed by the game itself (`railrush --verify FILE`) before its
score may become a player's best.

The game prints "score N" as the last line of its standard output and exits 0 for a run that
replays; it exits 3 with the reason on standard error otherwise.
"""

import base64
import os
import re
import shutil
import signal
import subprocess
import tempfile
import threading

MAX_RECORD = 64 * 1024
RECORD_TEXT = re.compile(r"[A-Za-z0-9_-]*")
SCORE_LINE = re.compile(r"score ([0-9]{1,10})")
MAX_REASON = 200


class Refused(Exception):
    """The record does not prove the score; `status` is the reply's."""

    def __init__(self, status, message):
        super().__init__(message)
        self.status = status
        self.message = message


def decode_record(text):
    """The record's bytes from base64url without padding; Refused(400) when it is not that or is
    larger than MAX_RECORD."""
    if len(text) > (MAX_RECORD * 4 + 2) // 3 or not RECORD_TEXT.fullmatch(text) or len(text) % 4 == 1:
        raise Refused(400, f"record must be base64url without padding, at most {MAX_RECORD} bytes")
    data = base64.urlsafe_b64decode(text + "=" * (-len(text) % 4))
    if len(data) > MAX_RECORD:
        raise Refused(400, f"record must be base64url without padding, at most {MAX_RECORD} bytes")
    return data


class Verifier:
    """Runs the game's check on a record, at most `jobs` at once, each within `seconds`."""

    def __init__(self, program, jobs, seconds=30, wait_seconds=30):
        self.program = os.path.abspath(program)
        if not os.access(self.program, os.X_OK):
            raise ValueError(f"the verifier {program} is not an executable file")
        self.seconds = seconds
        self.wait_seconds = wait_seconds
        self.slots = threading.BoundedSemaphore(max(1, jobs))
        # A private folder for the records under check and for the game's own files.
        self.workdir = tempfile.mkdtemp(prefix="railrush-verify-")

    def close(self):
        shutil.rmtree(self.workdir, ignore_errors=True)

    def score_of(self, record):
        """The score the record replays to; Refused when it does not replay."""
        if not self.slots.acquire(timeout=self.wait_seconds):
            raise Refused(503, "every record check is busy; try again")
        try:
            return self._run(record)
        finally:
            self.slots.release()

    def _run(self, record):
        fd, path = tempfile.mkstemp(prefix="record-", dir=self.workdir)
        try:
            with os.fdopen(fd, "wb") as f:
                f.write(record)
            env = dict(os.environ, HOME=self.workdir, XDG_DATA_HOME=self.workdir,
                       XDG_CONFIG_HOME=self.workdir)
            try:
                # Its own process group, so that a check out of time ends with everything it started.
                child = subprocess.Popen([self.program, "--verify", path], stdin=subprocess.DEVNULL,
                                         stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env, cwd=self.workdir,
                                         start_new_session=True)
            except OSError as e:
                raise Refused(500, f"the verifier did not start: {e.strerror}")
            try:
                stdout, stderr = child.communicate(timeout=self.seconds)
            except subprocess.TimeoutExpired:
                os.killpg(child.pid, signal.SIGKILL)
                child.communicate()
                raise Refused(422, f"the record did not replay within {self.seconds:g} s")
        finally:
            try:
                os.unlink(path)
            except FileNotFoundError:
                pass
        if child.returncode == 3:
            raise Refused(422, last_line(stderr) or "the record does not replay")
        lines = stdout.decode("utf-8", "replace").strip().splitlines()
        m = SCORE_LINE.fullmatch(lines[-1].strip()) if lines else None
        if child.returncode != 0 or not m:
            raise Refused(500, f"the verifier failed (exit {child.returncode})")
        return int(m.group(1))


def last_line(data):
    """The last line of a program's output, printable and short, for a reply."""
    lines = data.decode("utf-8", "replace").strip().splitlines()
    if not lines:
        return ""
    text = "".join(c for c in lines[-1] if c.isprintable()).strip()
    return text[:MAX_REASON]
