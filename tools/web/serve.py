#!/usr/bin/env python3
"""Serves the page (build-web/game/page) on this machine only, for a browser here to play it.

    tools/web/serve.py [--port 8024] [DIR]

Port 0 picks a free one; the address is printed on the first line. Every reply says no-cache, so a
rebuilt page is what the next reload gets (unchanged files come back as 304, from the browser's
cache). A browser that takes gzip gets the page's files gzipped, as a web server would send them:
each file is compressed once, until it changes.
"""

import argparse
import email.utils
import functools
import gzip
import http.server
import io
import os
import sys
import threading

_compressed = {}  # path -> (mtime_ns, size, gzipped bytes)
_compressed_lock = threading.Lock()


def gzipped(path):
    st = os.stat(path)
    with _compressed_lock:
        kept = _compressed.get(path)
        if kept and kept[:2] == (st.st_mtime_ns, st.st_size):
            return kept[2]
    with open(path, "rb") as f:
        body = gzip.compress(f.read(), compresslevel=9, mtime=0)
    with _compressed_lock:
        _compressed[path] = (st.st_mtime_ns, st.st_size, body)
    return body


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream"}
    compressible = (".html", ".js", ".wasm", ".data", ".css", ".json")

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        accepts = "gzip" in self.headers.get("Accept-Encoding", "")
        if not (accepts and path.endswith(self.compressible) and os.path.isfile(path)):
            return super().send_head()
        st = os.stat(path)
        since = self.headers.get("If-Modified-Since")
        if since:
            try:
                if int(st.st_mtime) <= email.utils.parsedate_to_datetime(since).timestamp():
                    self.send_response(304)
                    self.end_headers()
                    return None
            except (TypeError, ValueError, IndexError, OverflowError):
                pass
        body = gzipped(path)
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Last-Modified", self.date_time_string(int(st.st_mtime)))
        self.end_headers()
        return io.BytesIO(body)

    def log_message(self, format, *args):
        if os.environ.get("RR_SERVE_QUIET") != "1":
            super().log_message(format, *args)


def make_server(directory, port=0):
    handler = functools.partial(PageHandler, directory=directory)
    return http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--port", type=int, default=8024)
    parser.add_argument("dir", nargs="?", default="build-web/game/page")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.dir, "index.html")):
        sys.exit(f"serve: no page in {args.dir}: run make web first")
    server = make_server(args.dir, args.port)
    print(f"Rail Rush at http://127.0.0.1:{server.server_address[1]}/ (Ctrl+C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
