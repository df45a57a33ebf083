"""Headless Chromium driven over WebDriver (chromedriver), with nothing but the standard library.

The browser runs WebGL 2 on SwiftShader, emulates a phone (a touch screen at a device pixel ratio)
and keeps its profile, and so its IndexedDB, in a directory of its own.
"""

import base64
import json
import os
import shutil
import socket
import subprocess
import tempfile
import time
import urllib.error
import urllib.request


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Browser:
    def __init__(self, width, height, pixel_ratio, profile=None):
        self.profile = profile or tempfile.mkdtemp(prefix="rr-browser-")
        self.port = free_port()
        self.driver = subprocess.Popen(["chromedriver", f"--port={self.port}", "--allowed-ips=127.0.0.1"],
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.base = f"http://127.0.0.1:{self.port}"
        deadline = time.monotonic() + 20
        while True:
            try:
                self._call("GET", "/status")
                break
            except (urllib.error.URLError, ConnectionError):
                if time.monotonic() > deadline or self.driver.poll() is not None:
                    raise RuntimeError("chromedriver did not start")
                time.sleep(0.1)
        options = {
            "binary": shutil.which("chromium") or "/usr/bin/chromium",
            "args": ["--headless=new", "--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                     "--ignore-gpu-blocklist", "--autoplay-policy=user-gesture-required",
                     f"--user-data-dir={self.profile}", "--disable-background-timer-throttling",
                     "--disable-renderer-backgrounding", "--disable-backgrounding-occluded-windows"],
            "mobileEmulation": {"deviceMetrics": {"width": width, "height": height, "pixelRatio": pixel_ratio,
                                                  "touch": True, "mobile": True}},
        }
        caps = {"capabilities": {"alwaysMatch": {"browserName": "chrome", "goog:chromeOptions": options,
                                                 "goog:loggingPrefs": {"browser": "ALL"}}}}
        self.session = self._call("POST", "/session", caps)["sessionId"]
        self.pixel_ratio = pixel_ratio

    def _call(self, method, path, body=None, timeout=120):
        data = json.dumps(body).encode() if body is not None else None
        request = urllib.request.Request(self.base + path, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=timeout) as reply:
                return json.loads(reply.read() or b"{}").get("value")
        except urllib.error.HTTPError as e:
            detail = e.read().decode(errors="replace")
            raise RuntimeError(f"webdriver {method} {path}: {e.code} {detail[:500]}") from None

    def _session(self, method, path, body=None, timeout=120):
        return self._call(method, f"/session/{self.session}{path}", body, timeout)

    def open(self, url):
        self._session("POST", "/url", {"url": url})

    def run(self, script, *args):
        return self._session("POST", "/execute/sync", {"script": script, "args": list(args)})

    def run_async(self, script, *args, timeout=60):
        """`script` ends by calling arguments[arguments.length - 1](result)."""
        self._session("POST", "/timeouts", {"script": int(timeout * 1000)})
        return self._session("POST", "/execute/async", {"script": script, "args": list(args)}, timeout + 10)

    def cdp(self, command, params=None):
        """A DevTools command to the page's tab (Network.emulateNetworkConditions, ...)."""
        return self._session("POST", "/goog/cdp/execute", {"cmd": command, "params": params or {}})

    def screenshot_png(self):
        return base64.b64decode(self._session("GET", "/screenshot"))

    def console(self):
        try:
            return [e.get("message", "") for e in self._session("POST", "/se/log", {"type": "browser"}) or []]
        except RuntimeError:
            return []

    def touch(self, path, point_ms=16):
        """One finger along `path`, a list of (x, y) in CSS pixels: down at the first, up at the last."""
        x, y = path[0]
        steps = [{"type": "pointerMove", "duration": 0, "x": int(x), "y": int(y)}, {"type": "pointerDown", "button": 0}]
        for x, y in path[1:]:
            steps.append({"type": "pointerMove", "duration": point_ms, "x": int(x), "y": int(y)})
        steps.append({"type": "pointerUp", "button": 0})
        actions = {"actions": [{"type": "pointer", "id": "finger", "parameters": {"pointerType": "touch"},
                                "actions": steps}]}
        self._session("POST", "/actions", actions)

    def tap(self, x, y):
        self.touch([(x, y), (x, y)], point_ms=40)

    def swipe(self, x, y, dx, dy, steps=2):
        self.touch([(x + dx * i / steps, y + dy * i / steps) for i in range(steps + 1)])

    def close(self):
        try:
            self._call("DELETE", f"/session/{self.session}", timeout=20)
        except Exception:
            pass
        self.driver.terminate()
        try:
            self.driver.wait(10)
        except subprocess.TimeoutExpired:
            self.driver.kill()
