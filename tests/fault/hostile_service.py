#!/usr/bin/env python3
"""A Graph-style social service that misbehaves on purpose, for the game's fault tests.

It answers the paths the game asks for, each in the worst way a broken or hostile server might:
  /                  ok (the connectivity test)
  POST /login        a token, so that the flow goes on
  /me                a "name" nested 100 000 arrays deep
  /me/picture        a PNG whose header claims 100 000 x 100 000 pixels
  /<id>/picture      a real 1024 x 1024 PNG, served slowly, counting how many are asked at once
  /app/scores        5 000 rows, whatever was asked
  POST /me/scores    a 307 to another port of this service, which counts tokens it receives
  GET /me/scores     a 500 whose error text is 500 KB long
  /stats             what it saw, as JSON (not for the game)

Prints "port N" on its first line once it listens on 127.0.0.1, then serves until stopped.
"""
import json
import os
import struct
import sys
import threading
import time
import zlib
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlsplit

lock = threading.Lock()
stats = {"pictures_at_once": 0, "most_pictures_at_once": 0, "pictures": 0,
         "other_port_requests": 0, "other_port_tokens": 0}


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png(width, height, rows=None):
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    if rows is None:
        rows = b"".join(b"\0" + bytes([(x * 7 + y) & 0xFF for x in range(width) for _ in range(3)])
                        for y in range(height))
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")


BIG_PICTURE = png(1024, 1024)
CLAIMED_HUGE = png(100000, 100000, rows=b"\0" * 64)
DEEP_NAME = b'{"id":"7","name":' + b"[" * 100000 + b"]" * 100000 + b"}"
MANY_ROWS = json.dumps({"data": [{"score": 100000 - i, "user": {"name": "Row %d" % i, "id": str(1000 + i)}}
                                 for i in range(5000)]}).encode()
LONG_ERROR = json.dumps({"error": {"message": "x" * 500000, "type": "OAuthException", "code": 1}}).encode()


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    other_port = 0

    def log_message(self, fmt, *args):
        pass

    def send(self, status, body, kind="application/json", headers=()):
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        for k, v in headers:
            self.send_header(k, v)
        self.end_headers()
        try:
            self.wfile.write(body)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def do_GET(self):
        self.route("get", b"")

    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        self.route("post", body)

    def route(self, method, body):
        form = parse_qs(body.decode("utf-8", "replace"))
        if form.get("method", [""])[0] == "get":
            method = "get"
        path = urlsplit(self.path).path
        if self.server.server_port == Handler.other_port:
            with lock:
                stats["other_port_requests"] += 1
                if b"access_token" in body or "access_token" in self.path or self.headers.get("Authorization"):
                    stats["other_port_tokens"] += 1
            return self.send(200, b'{"success": true}')
        if path == "/":
            return self.send(200, b'{"ok": true}')
        if path == "/stats":
            with lock:
                return self.send(200, json.dumps(stats).encode())
        if path == "/login":
            return self.send(200, b'{"access_token":"HOSTILE-TOKEN","id":"7","name":"Tess"}')
        if path == "/me":
            return self.send(200, DEEP_NAME)
        if path == "/me/picture":
            return self.send(200, CLAIMED_HUGE, "image/png")
        if path.endswith("/picture"):
            with lock:
                stats["pictures"] += 1
                stats["pictures_at_once"] += 1
                stats["most_pictures_at_once"] = max(stats["most_pictures_at_once"], stats["pictures_at_once"])
            time.sleep(0.03)
            with lock:
                stats["pictures_at_once"] -= 1
            return self.send(200, BIG_PICTURE, "image/png")
        if path == "/app/scores":
            return self.send(200, MANY_ROWS)
        if path == "/me/scores" and method == "post":
            to = "http://127.0.0.1:%d/me/scores" % Handler.other_port
            return self.send(307, b"", headers=[("Location", to)])
        if path == "/me/scores":
            return self.send(500, LONG_ERROR)
        return self.send(404, b'{"error": {"message": "unknown path", "code": 803}}')


def watch_parent():
    """Ends the process once the test that started it is gone, even after a crash."""
    parent = os.getppid()
    while os.getppid() == parent:
        time.sleep(0.25)
    os._exit(0)


def main():
    other = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    Handler.other_port = other.server_port
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    for s in (other, server):
        s.daemon_threads = True
        threading.Thread(target=s.serve_forever, daemon=True).start()
    print("port %d" % server.server_port, flush=True)
    watch_parent()


if __name__ == "__main__":
    main()
