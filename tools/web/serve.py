#!/usr/bin/env python3
"""Serves the page (build-web/game/page) on this machine only, for a browser here to play it.

    tools/web/serve.py [--port 8024] [DIR]

Port 0 picks a free one; the address is printed on the first line. Every reply says no-cache, so a
rebuilt page is what the next reload gets.
"""

import argparse
import functools
import http.server
import os
import sys


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream"}

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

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
