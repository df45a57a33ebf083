#!/usr/bin/python3
"""The cross-promotion service as strangers on the internet meet it, on loopback: made-up paths,
pictures outside its folder, slow and oversized requests."""

import json
import os
import socket
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "social"))

from client import Client  # noqa: E402

SERVICE = os.path.join(HERE, "crosspromo_service.py")


class CrossPromoService(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory(prefix="crosspromo-test-")
        self.addCleanup(self.dir.cleanup)
        pictures = os.path.join(self.dir.name, "pictures")
        os.mkdir(pictures)
        with open(os.path.join(pictures, "city.png"), "wb") as f:
            f.write(b"\x89PNG city")
        with open(os.path.join(self.dir.name, "secret.png"), "wb") as f:
            f.write(b"not for the public")
        data = os.path.join(self.dir.name, "data.json")
        with open(data, "w") as f:
            json.dump({"inapp": {"com.railrush.game": [{"Package": "com.maker.city",
                                                        "HeaderImage": "{base}/pictures/city.png"}]},
                       "scrape": {"com.railrush.game": {"pakagenname": "com.maker.city", "bit": 1}}}, f)
        self.proc = subprocess.Popen([SERVICE, "--data", data, "--pictures", pictures, "--rate-per-address", "0",
                                      "--header-timeout", "1", "--log-level", "warning"],
                                     stdout=subprocess.PIPE, text=True)
        self.addCleanup(self.stop)
        line = self.proc.stdout.readline()
        self.assertTrue(line.startswith("listening on http://127.0.0.1:"), line)
        self.base = line.split()[-1]
        self.client = Client(self.base)
        self.addCleanup(self.client.close)

    def stop(self):
        self.proc.terminate()
        self.proc.wait(timeout=20)
        self.proc.stdout.close()

    def test_what_the_game_asks_for(self):
        apps = self.client.get("/inapp/com.railrush.game").json()
        self.assertEqual(apps, [{"Package": "com.maker.city", "HeaderImage": self.base + "/pictures/city.png"}])
        self.assertEqual(self.client.get("/inapp/com.other.game").json(), [])
        self.assertEqual(self.client.get("/scrape/com.railrush.game").json()["pakagenname"], "com.maker.city")
        self.assertEqual(self.client.get("/scrape/com.other.game").status_code, 404)
        self.assertEqual(self.client.get("/pictures/city.png").content, b"\x89PNG city")
        self.assertEqual(self.client.get("/healthz").json(), {"ok": True})
        # The game's page reads the replies from its own origin, and a browser's preflight is answered.
        for r in [self.client.get("/inapp/com.railrush.game"), self.client.get("/scrape/com.other.game")]:
            self.assertEqual(r.headers.get("access-control-allow-origin"), "*")
        r = self.client.request("OPTIONS", "/inapp/com.railrush.game",
                                headers={"Origin": "http://127.0.0.1:8024", "Access-Control-Request-Method": "GET"})
        self.assertEqual(r.status_code, 204)
        self.assertIn("GET", r.headers.get("access-control-allow-methods", ""))
        self.assertEqual(r.headers.get("access-control-allow-origin"), "*")
        # Pictures come from their folder only.
        for path in ["/pictures/..%2Fsecret.png", "/pictures/%2e%2e%2fsecret.png", "/pictures/../secret.png",
                     "/pictures/.hidden", "/pictures/nothing.png", "/pictures/city.png%00.txt"]:
            r = self.client.get(path)
            self.assertEqual(r.status_code, 404, path)
            self.assertNotIn(b"not for the public", r.content)

    def test_statistics_stay_bounded_however_many_paths_are_made_up(self):
        for n in range(1200):
            self.client.get(f"/inapp/made.up.{n}")
        self.client.get("/inapp/com.railrush.game")
        for n in range(50):
            self.client.get(f"/no/such/{n}")
        stats = self.client.get("/stats").json()
        self.assertEqual(len(stats), 1001)
        self.assertEqual(stats["(other)"], 201, "the paths past the first thousand, and the game's own")
        self.assertEqual(stats["/inapp/made.up.0"], 1)
        self.assertFalse(any(key.startswith("/no/") for key in stats), "paths that were not answered")

    def test_slow_and_oversized_requests_are_cut_off(self):
        host, port = self.base.split("//")[1].rsplit(":", 1)
        with socket.create_connection((host, int(port)), timeout=5) as c:
            c.sendall(b"GET /stats HTTP/1.1\r\nHost: x\r\n")
            started = time.monotonic()
            c.settimeout(4)
            self.assertEqual(c.recv(100), b"", "closed without a reply")
            self.assertLess(time.monotonic() - started, 2.5)
        with socket.create_connection((host, int(port)), timeout=5) as c:
            c.sendall(b"POST /stats HTTP/1.1\r\nHost: x\r\nContent-Length: 5000\r\n\r\n")
            self.assertIn(b" 413 ", c.recv(4096))


if __name__ == "__main__":
    unittest.main()
