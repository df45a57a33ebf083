#!/usr/bin/env python3
"""Rail Rush cross-promotion service: the maker's other apps, as the game asks for them.

    GET /inapp/<package>     JSON list of the apps to promote in <package>:
                             [{"Package": ..., "HeaderImage": ..., "icon": ...}, ...]
    GET /scrape/<package>    the one app of the splash: {"pakagenname": ..., "url": ..., "bit": ...}
    GET /pictures/<name>     a picture of the --pictures directory, or one of the built-in sample's
                             (citydash.png, citydash-icon.png, skyhop.png, … coinmaze-icon.png)
    GET /stats               how many times each path was asked for, as JSON

The data file (--data) is one JSON object, read again whenever it changes:

    {"inapp":  {"com.railrush.game": [{"Package": "com.maker.city", "HeaderImage": "{base}/pictures/city.png",
                                       "icon": "{base}/pictures/city-icon.png"}]},
     "scrape": {"com.railrush.game": {"pakagenname": "com.maker.city", "url": "{base}/pictures/city.png", "bit": 1}}}

"{base}" in any text becomes this service's own address. A package with no entry gets [] from /inapp
and 404 from /scrape. Without --data a built-in sample of three apps with drawn pictures is served.

It listens on 127.0.0.1 (--port, 0 picks a free port) and prints "port N" once it does. Play with
    python3 tools/crosspromo/crosspromo_service.py --port 8765 &
    railrush --set crosspromo_base_url=http://127.0.0.1:8765
"""
import argparse
import http.server
import json
import os
import struct
import sys
import threading
import time
import urllib.parse
import zlib


def png(width, height, colour, stripe):
    """A small picture: a card of one colour with a lighter band across its middle."""
    rows = []
    for y in range(height):
        c = stripe if height // 3 <= y < 2 * height // 3 else colour
        rows.append(b"\x00" + bytes(c) * width)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows)))
            + chunk(b"IEND", b""))


SAMPLE_APPS = [
    ("com.example.citydash", (230, 90, 60), (255, 200, 120)),
    ("com.example.skyhop", (60, 130, 230), (160, 220, 255)),
    ("com.example.coinmaze", (70, 170, 90), (200, 240, 140)),
]


def sample():
    pictures = {}
    apps = []
    for package, colour, stripe in SAMPLE_APPS:
        name = package.rsplit(".", 1)[-1]
        pictures[name + ".png"] = png(256, 128, colour, stripe)
        pictures[name + "-icon.png"] = png(64, 64, stripe, colour)
        apps.append({"Package": package, "HeaderImage": "{base}/pictures/%s.png" % name,
                     "icon": "{base}/pictures/%s-icon.png" % name})
    first = apps[0]
    data = {"inapp": {"*": apps},
            "scrape": {"*": {"pakagenname": first["Package"], "url": first["HeaderImage"], "bit": 1}}}
    return data, pictures


class Service:
    def __init__(self, data_path, pictures_dir):
        self.data_path = data_path
        self.pictures_dir = os.path.realpath(pictures_dir) if pictures_dir else None
        self.lock = threading.Lock()
        self.stats = {}
        self.data_mtime = None
        sample_data, self.sample_pictures = sample()
        self.data = {} if data_path else sample_data

    def load(self):
        """The data file as it is now; a file that does not read keeps the last good data."""
        if not self.data_path:
            return self.data
        try:
            mtime = os.stat(self.data_path).st_mtime_ns
            if mtime != self.data_mtime:
                with open(self.data_path, "rb") as f:
                    loaded = json.load(f)
                if not isinstance(loaded, dict):
                    raise ValueError("the data file is not a JSON object")
                self.data, self.data_mtime = loaded, mtime
        except (OSError, ValueError) as e:
            print("crosspromo: data file not read: %s" % e, file=sys.stderr, flush=True)
        return self.data

    def count(self, path):
        with self.lock:
            self.stats[path] = self.stats.get(path, 0) + 1

    def picture(self, name):
        if name in self.sample_pictures:
            return self.sample_pictures[name]
        if not self.pictures_dir or "/" in name or name.startswith("."):
            return None
        path = os.path.realpath(os.path.join(self.pictures_dir, name))
        if os.path.dirname(path) != self.pictures_dir or not os.path.isfile(path):
            return None
        with open(path, "rb") as f:
            return f.read()


def with_base(value, base):
    if isinstance(value, str):
        return value.replace("{base}", base)
    if isinstance(value, list):
        return [with_base(v, base) for v in value]
    if isinstance(value, dict):
        return {k: with_base(v, base) for k, v in value.items()}
    return value


def make_handler(service):
    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, fmt, *args):
            pass

        def reply(self, status, body, kind="application/json"):
            self.send_response(status)
            self.send_header("Content-Type", kind)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            try:
                self.wfile.write(body)
            except (BrokenPipeError, ConnectionResetError):
                pass

        def do_GET(self):
            path = urllib.parse.urlparse(self.path).path
            service.count(path)
            base = "http://%s:%d" % self.server.server_address[:2]
            parts = path.strip("/").split("/")
            if len(parts) == 2 and parts[0] in ("inapp", "scrape"):
                package = urllib.parse.unquote(parts[1])
                table = service.load().get(parts[0], {})
                entry = table.get(package, table.get("*")) if isinstance(table, dict) else None
                if parts[0] == "inapp":
                    apps = entry if isinstance(entry, list) else []
                    self.reply(200, json.dumps(with_base(apps, base)).encode())
                elif isinstance(entry, dict):
                    self.reply(200, json.dumps(with_base(entry, base)).encode())
                else:
                    self.reply(404, b"{}")
            elif len(parts) == 2 and parts[0] == "pictures":
                picture = service.picture(urllib.parse.unquote(parts[1]))
                if picture is None:
                    self.reply(404, b"", "text/plain")
                else:
                    self.reply(200, picture, "image/png")
            elif path == "/stats":
                with service.lock:
                    self.reply(200, json.dumps(service.stats).encode())
            else:
                self.reply(404, b"", "text/plain")

    return Handler


def watch_parent():
    """Ends the process once its parent is gone, even if the parent could not stop it."""
    parent = os.getppid()

    def watch():
        while os.getppid() == parent:
            time.sleep(0.25)
        os._exit(0)

    threading.Thread(target=watch, daemon=True).start()


def main():
    parser = argparse.ArgumentParser(description="Rail Rush cross-promotion service")
    parser.add_argument("--port", type=int, default=0, help="port on 127.0.0.1 (0: a free one)")
    parser.add_argument("--data", help="JSON data file (default: a built-in sample of three apps)")
    parser.add_argument("--pictures", help="directory whose files are served under /pictures/")
    parser.add_argument("--with-parent", action="store_true",
                        help="stop when the program that started the service ends (tests)")
    args = parser.parse_args()
    if args.with_parent:
        watch_parent()
    if args.data and not os.path.isfile(args.data):
        parser.error("no data file %s" % args.data)
    service = Service(args.data, args.pictures)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), make_handler(service))
    server.daemon_threads = True
    print("port %d" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
