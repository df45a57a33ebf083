#!/usr/bin/env python3
"""A local web service for the HTTP client's tests: small, large, slow and redirecting replies.

Prints "port N" on its first line once it listens on 127.0.0.1 (port 0 picks a free one), then
serves until it is stopped.
"""
import http.server
import os
import sys
import threading
import time
import urllib.parse


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    tokens_seen = 0  # POSTs to /echo whose form carried an access token

    def log_message(self, fmt, *args):
        pass

    def _send(self, status, body, chunked=False, headers=()):
        self.send_response(status)
        self.send_header("Content-Type", "text/plain")
        for k, v in headers:
            self.send_header(k, v)
        if chunked:
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            step = 64 * 1024
            try:
                for i in range(0, len(body), step):
                    part = body[i:i + step]
                    self.wfile.write(b"%x\r\n" % len(part) + part + b"\r\n")
                self.wfile.write(b"0\r\n\r\n")
            except (BrokenPipeError, ConnectionResetError):
                pass
        else:
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            try:
                self.wfile.write(body)
            except (BrokenPipeError, ConnectionResetError):
                pass

    def do_GET(self):
        url = urllib.parse.urlparse(self.path)
        q = dict(urllib.parse.parse_qsl(url.query))
        if url.path == "/text":
            self._send(200, b"hello rail rush")
        elif url.path == "/missing":
            self._send(404, b"no such page")
        elif url.path == "/big":
            self._send(200, b"x" * int(q.get("n", "0")), chunked=q.get("chunked") == "1")
        elif url.path == "/slow":
            time.sleep(float(q.get("s", "1")))
            self._send(200, b"late")
        elif url.path == "/redirect":
            self._send(302, b"", headers=[("Location", q.get("to", "/text"))])
        elif url.path == "/tokens-seen":
            self._send(200, str(Handler.tokens_seen).encode())
        else:
            self._send(404, b"")

    def do_POST(self):
        n = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(n)
        url = urllib.parse.urlparse(self.path)
        q = dict(urllib.parse.parse_qsl(url.query))
        if url.path == "/echo":
            if b"access_token" in body:
                Handler.tokens_seen += 1
            self._send(200, self.headers.get("Content-Type", "").encode() + b"\n" + body)
        elif url.path == "/redirect":
            self._send(int(q.get("code", "307")), b"", headers=[("Location", q.get("to", "/echo"))])
        else:
            self._send(404, b"")


def watch_parent():
    """Ends the process once the test that started it is gone, even after a crash."""
    parent = os.getppid()

    def watch():
        while os.getppid() == parent:
            time.sleep(0.25)
        os._exit(0)

    threading.Thread(target=watch, daemon=True).start()


def main():
    watch_parent()
    server = http.server.ThreadingHTTPServer(("127.0.0.1", int(sys.argv[1]) if len(sys.argv) > 1 else 0), Handler)
    server.daemon_threads = True
    print("port %d" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
