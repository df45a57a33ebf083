#!/usr/bin/python3
"""Rail Rush cross-promotion service: the maker's other apps, as the game asks for them.

    GET /inapp/<package>     JSON list of the apps to promote in <package>:
                             [{"Package": ..., "HeaderImage": ..., "icon": ...}, ...]
    GET /scrape/<package>    the one app of the splash: {"pakagenname": ..., "url": ..., "bit": ...}
    GET /pictures/<name>     a picture of the --pictures directory, or one of the built-in sample's
                             (citydash.png, citydash-icon.png, skyhop.png, … coinmaze-icon.png)
    GET /stats               how many times each path was answered, as JSON (at most MAX_STATS paths;
                             the rest count together under "(other)")
    GET /healthz             {"ok": true}

The data file (--data) is one JSON object, read again whenever it changes:

    {"inapp":  {"com.railrush.game": [{"Package": "com.maker.city", "HeaderImage": "{base}/pictures/city.png",
                                       "icon": "{base}/pictures/city-icon.png"}]},
     "scrape": {"com.railrush.game": {"pakagenname": "com.maker.city", "url": "{base}/pictures/city.png", "bit": 1}}}

"{base}" in any text becomes this service's own address (--public-url when it is behind a proxy).
A package with no entry gets [] from /inapp and 404 from /scrape. Without --data a built-in sample
of three apps with drawn pictures is served.

The first line of standard output is "listening on http://HOST:PORT" (port 0 picks a free one). Play with
    tools/crosspromo/crosspromo_service.py --port 8765 &
    railrush --set crosspromo_base_url=http://127.0.0.1:8765
"""
import argparse
import json
import logging
import os
import struct
import sys
import threading
import urllib.parse
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "social"))

import guard  # noqa: E402

MAX_STATS = 1000
OTHER = "(other)"
MAX_PICTURE = 4 * 1024 * 1024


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
        with self.lock:
            try:
                mtime = os.stat(self.data_path).st_mtime_ns
                if mtime != self.data_mtime:
                    with open(self.data_path, "rb") as f:
                        loaded = json.load(f)
                    if not isinstance(loaded, dict):
                        raise ValueError("the data file is not a JSON object")
                    self.data, self.data_mtime = loaded, mtime
            except (OSError, ValueError) as e:
                guard.note("data file not read", logging.WARNING, error=str(e)[:200])
            return self.data

    def count(self, path):
        """Counts an answered path; past MAX_STATS different paths, new ones count together."""
        with self.lock:
            if path not in self.stats and len(self.stats) >= MAX_STATS:
                path = OTHER
            self.stats[path] = self.stats.get(path, 0) + 1

    def picture(self, name):
        if name in self.sample_pictures:
            return self.sample_pictures[name]
        if not self.pictures_dir or "/" in name or "\0" in name or name.startswith("."):
            return None
        path = os.path.realpath(os.path.join(self.pictures_dir, name))
        if os.path.dirname(path) != self.pictures_dir or not os.path.isfile(path):
            return None
        if os.path.getsize(path) > MAX_PICTURE:
            guard.note("picture too large to serve", logging.WARNING, name=name)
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


def make_app(service, base, *, per_address, body_seconds):
    from fastapi import FastAPI
    from fastapi.responses import Response
    from starlette.exceptions import HTTPException

    app = FastAPI(openapi_url=None, docs_url=None, redoc_url=None)

    def answered(path, body, kind="application/json"):
        service.count(path)
        return Response(body, 200, media_type=kind)

    def entry(table_name, package):
        table = service.load().get(table_name, {})
        return table.get(package, table.get("*")) if isinstance(table, dict) else None

    @app.get("/inapp/{package}")
    def inapp(package: str):
        apps = entry("inapp", package)
        return answered(f"/inapp/{package}", json.dumps(with_base(apps if isinstance(apps, list) else [], base)))

    @app.get("/scrape/{package}")
    def scrape(package: str):
        app_entry = entry("scrape", package)
        if not isinstance(app_entry, dict):
            return Response(b"{}", 404, media_type="application/json")
        return answered(f"/scrape/{package}", json.dumps(with_base(app_entry, base)))

    @app.get("/pictures/{name}")
    def pictures(name: str):
        picture = service.picture(name)
        if picture is None:
            return Response(b"", 404, media_type="text/plain")
        return answered(f"/pictures/{name}", picture, "image/png")

    @app.get("/stats")
    def stats():
        with service.lock:
            return Response(json.dumps(service.stats), 200, media_type="application/json")

    @app.get("/healthz")
    def healthz():
        return Response(b'{"ok": true}', 200, media_type="application/json")

    @app.exception_handler(HTTPException)
    async def not_here(request, e):
        return Response(b"", e.status_code, media_type="text/plain")

    # Only GETs come here: a body of any size is refused.
    return guard.Guard(app, body_cap=1024, body_seconds=body_seconds, per_address=per_address)


def main():
    parser = argparse.ArgumentParser(description="Rail Rush cross-promotion service",
                                     formatter_class=argparse.ArgumentDefaultsHelpFormatter)
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=0, help="0 picks a free port")
    parser.add_argument("--data", help="JSON data file (default: a built-in sample of three apps)")
    parser.add_argument("--pictures", help="directory whose files are served under /pictures/")
    parser.add_argument("--public-url", help="the address players reach this service at ({base} in the data)")
    parser.add_argument("--tls-cert", help="certificate chain (PEM): serve HTTPS")
    parser.add_argument("--tls-key", help="private key of the certificate (PEM)")
    parser.add_argument("--rate-per-address", type=float, default=30, help="requests a second (0: no limit)")
    parser.add_argument("--header-timeout", type=float, default=10, help="seconds for a request's head")
    parser.add_argument("--max-connections", type=int, default=1000)
    parser.add_argument("--trusted-proxy", help="addresses of a reverse proxy whose X-Forwarded-For is believed")
    parser.add_argument("--log-level", default="info", choices=["debug", "info", "warning", "error"])
    parser.add_argument("--with-parent", action="store_true",
                        help="stop when the program that started the service ends (tests)")
    args = parser.parse_args()
    if bool(args.tls_cert) != bool(args.tls_key):
        parser.error("--tls-cert and --tls-key go together")
    if args.data and not os.path.isfile(args.data):
        parser.error("no data file %s" % args.data)
    guard.setup_logging(getattr(logging, args.log_level.upper()))
    if args.with_parent:
        guard.watch_parent()
    service = Service(args.data, args.pictures)
    sock = guard.listen(args.host, args.port)
    address = guard.address_of(sock, bool(args.tls_cert))
    base = (args.public_url or address).rstrip("/")
    per_address = guard.RateLimiter(args.rate_per_address, burst=max(60, 2 * args.rate_per_address))
    app = make_app(service, base, per_address=per_address, body_seconds=10)
    print("listening on " + address, flush=True)
    guard.serve(app, sock, tls_cert=args.tls_cert, tls_key=args.tls_key, header_seconds=args.header_timeout,
                max_connections=args.max_connections, trusted_proxies=args.trusted_proxy)


if __name__ == "__main__":
    main()
