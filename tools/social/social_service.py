#!/usr/bin/env python3
"""A small Graph-style social network for playing Rail Rush on the desktop and for its tests.

Paths ("/" always answers, for the game's connectivity test; every one also answers a POST whose form carries "method=get"; the game sends its access
token as the form field "access_token", or an "Authorization: Bearer" header may carry it):
  POST /login                    form name, scope -> {"access_token", "id", "name"}
  /me                            -> {"id", "name"}
  /me/picture?...  /<id>/picture?g&width=W&height=H   -> a PNG of the player's colour
  /me/scores  (post, form score) -> {"success": true}; (get) -> the player's score
  /app/scores?fields=score,user.Limit(N)              -> {"data": [{"score", "user": {"name", "id"}}]}
  /me/feed (post)                -> {"id"}
  /me/apprequests (post)         -> {"request", "to": []}
  /app/events (post, form event) -> {"success": true}

Scores and players live in SQLite (--db, default in memory). --seed NAME=SCORE adds players with a
score. The chosen port is printed on the first line of standard output:
  listening on http://127.0.0.1:PORT
"""

import argparse
import hashlib
import json
import re
import secrets
import sqlite3
import struct
import sys
import threading
import zlib
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlsplit

MAX_BODY = 64 * 1024
MAX_PICTURE_SIDE = 256
MAX_SCORES = 100
MAX_NAME = 64
SCORE_LIMIT = 2**31 - 1


class GraphError(Exception):
    def __init__(self, status, message, code=100):
        super().__init__(message)
        self.status = status
        self.message = message
        self.code = code


class Store:
    def __init__(self, path):
        self.lock = threading.Lock()
        self.db = sqlite3.connect(path, check_same_thread=False)
        self.db.executescript(
            """
            PRAGMA journal_mode=WAL;
            CREATE TABLE IF NOT EXISTS users (id TEXT PRIMARY KEY, name TEXT UNIQUE NOT NULL);
            CREATE TABLE IF NOT EXISTS tokens (token TEXT PRIMARY KEY, user_id TEXT NOT NULL);
            CREATE TABLE IF NOT EXISTS scores (user_id TEXT PRIMARY KEY, score INTEGER NOT NULL);
            CREATE TABLE IF NOT EXISTS posts (id INTEGER PRIMARY KEY AUTOINCREMENT, user_id TEXT,
                                              link TEXT, name TEXT, caption TEXT, description TEXT);
            CREATE TABLE IF NOT EXISTS requests (id INTEGER PRIMARY KEY AUTOINCREMENT, user_id TEXT,
                                                 message TEXT, title TEXT);
            CREATE TABLE IF NOT EXISTS events (id INTEGER PRIMARY KEY AUTOINCREMENT, user_id TEXT,
                                               event TEXT);
            """
        )
        self.db.commit()

    def user(self, name):
        """The player with this name, made on first log-in."""
        with self.lock, self.db:
            row = self.db.execute("SELECT id FROM users WHERE name = ?", (name,)).fetchone()
            if row:
                return row[0]
            count = self.db.execute("SELECT COUNT(*) FROM users").fetchone()[0]
            user_id = str(100001 + count)
            self.db.execute("INSERT INTO users (id, name) VALUES (?, ?)", (user_id, name))
            return user_id

    def issue_token(self, user_id):
        token = secrets.token_urlsafe(24)
        with self.lock, self.db:
            self.db.execute("INSERT INTO tokens (token, user_id) VALUES (?, ?)", (token, user_id))
        return token

    def user_of_token(self, token):
        with self.lock:
            row = self.db.execute("SELECT user_id FROM tokens WHERE token = ?", (token,)).fetchone()
        return row[0] if row else None

    def name_of(self, user_id):
        with self.lock:
            row = self.db.execute("SELECT name FROM users WHERE id = ?", (user_id,)).fetchone()
        return row[0] if row else None

    def set_score(self, user_id, score):
        with self.lock, self.db:
            self.db.execute(
                "INSERT INTO scores (user_id, score) VALUES (?, ?) "
                "ON CONFLICT(user_id) DO UPDATE SET score = excluded.score",
                (user_id, score),
            )

    def scores(self, limit, user_id=None):
        query = ("SELECT s.score, u.name, u.id FROM scores s JOIN users u ON u.id = s.user_id "
                 + ("WHERE u.id = ? " if user_id else "")
                 + "ORDER BY s.score DESC, u.name LIMIT ?")
        args = (user_id, limit) if user_id else (limit,)
        with self.lock:
            rows = self.db.execute(query, args).fetchall()
        return [{"score": s, "user": {"name": n, "id": i}} for s, n, i in rows]

    def add(self, table, columns, values):
        with self.lock, self.db:
            names = ", ".join(columns)
            marks = ", ".join("?" for _ in columns)
            cur = self.db.execute(f"INSERT INTO {table} ({names}) VALUES ({marks})", values)
            return cur.lastrowid


def png(width, height, rgb):
    """A picture of one colour with a lighter disc in the middle, as PNG bytes."""
    r, g, b = rgb
    light = tuple(min(255, c + 90) for c in rgb)
    rows = bytearray()
    cx, cy, rad2 = width / 2, height * 0.42, (min(width, height) * 0.28) ** 2
    for y in range(height):
        rows.append(0)
        for x in range(width):
            inside = (x - cx) ** 2 + (y - cy) ** 2 <= rad2
            rows.extend(light if inside else (r, g, b))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows)))
            + chunk(b"IEND", b""))


def colour_of(user_id):
    digest = hashlib.sha256(user_id.encode()).digest()
    return (40 + digest[0] % 160, 40 + digest[1] % 160, 40 + digest[2] % 160)


def side(values, key):
    try:
        v = int(values.get(key, ["128"])[0])
    except ValueError:
        raise GraphError(400, f"{key} must be a whole number")
    if v < 1 or v > MAX_PICTURE_SIDE:
        raise GraphError(400, f"{key} must be between 1 and {MAX_PICTURE_SIDE}")
    return v


PICTURE = re.compile(r"^/([A-Za-z0-9_.-]+)/picture$")
LIMIT = re.compile(r"\.limit\((\d+)\)", re.IGNORECASE)


class Handler(BaseHTTPRequestHandler):
    server_version = "SocialService/1.0"
    store = None
    verbose = False

    def log_message(self, fmt, *args):
        if self.verbose:
            # The path only: tokens travel in the body or a header, never here.
            sys.stderr.write("social service: " + (fmt % args) + "\n")

    def do_GET(self):
        self.handle_request("get", {})

    def do_POST(self):
        length = self.headers.get("Content-Length")
        try:
            size = int(length) if length is not None else 0
        except ValueError:
            return self.reply(400, {"error": {"message": "bad Content-Length", "code": 100}})
        if size < 0 or size > MAX_BODY:
            return self.reply(413, {"error": {"message": "request body too large", "code": 100}})
        raw = self.rfile.read(size) if size else b""
        try:
            form = parse_qs(raw.decode("utf-8"), keep_blank_values=True, strict_parsing=False)
        except UnicodeDecodeError:
            return self.reply(400, {"error": {"message": "the form is not UTF-8", "code": 100}})
        method = form.get("method", ["post"])[0].lower()
        if method not in ("get", "post"):
            return self.reply(400, {"error": {"message": "method is get or post", "code": 100}})
        self.handle_request(method, form)

    def reply(self, status, body, content_type="application/json"):
        data = body if isinstance(body, bytes) else json.dumps(body).encode()
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def caller(self, form):
        token = form.get("access_token", [""])[0]
        auth = self.headers.get("Authorization", "")
        if not token and auth.lower().startswith("bearer "):
            token = auth[7:].strip()
        user_id = self.store.user_of_token(token) if token else None
        if not user_id:
            raise GraphError(401, "an active access token is needed", 190)
        return user_id

    def handle_request(self, method, form):
        url = urlsplit(self.path)
        path, query = url.path, parse_qs(url.query, keep_blank_values=True)
        try:
            self.route(method, path, query, form)
        except GraphError as e:
            self.reply(e.status, {"error": {"message": e.message, "type": "GraphMethodException", "code": e.code}})

    def route(self, method, path, query, form):
        store = self.store
        if path == "/":
            # Always there: the game's connectivity test may point here.
            return self.reply(200, {"service": "social", "ok": True})
        if path == "/login":
            if method != "post":
                raise GraphError(405, "log in with a POST")
            name = form.get("name", [""])[0].strip()
            if not name or len(name) > MAX_NAME:
                raise GraphError(400, f"a name of 1 to {MAX_NAME} characters is needed")
            user_id = store.user(name)
            return self.reply(200, {"access_token": store.issue_token(user_id), "id": user_id, "name": name})
        if path == "/me":
            user_id = self.caller(form)
            return self.reply(200, {"id": user_id, "name": store.name_of(user_id)})
        m = PICTURE.match(path)
        if m:
            who = m.group(1)
            user_id = self.caller(form) if who == "me" else who
            if store.name_of(user_id) is None:
                raise GraphError(404, "no such user", 803)
            return self.reply(200, png(side(query, "width"), side(query, "height"), colour_of(user_id)),
                              "image/png")
        if path == "/me/scores":
            user_id = self.caller(form)
            if method == "get":
                return self.reply(200, {"data": store.scores(1, user_id)})
            text = form.get("score", [""])[0]
            if not re.fullmatch(r"-?\d{1,10}", text) or not -SCORE_LIMIT <= int(text) <= SCORE_LIMIT:
                raise GraphError(400, "score must be a whole number")
            store.set_score(user_id, int(text))
            return self.reply(200, {"success": True})
        if path == "/app/scores":
            self.caller(form)
            fields = query.get("fields", [""])[0]
            m = LIMIT.search(fields)
            limit = min(int(m.group(1)), MAX_SCORES) if m else 25
            return self.reply(200, {"data": store.scores(limit)})
        if path == "/me/feed" and method == "post":
            user_id = self.caller(form)
            f = lambda k: form.get(k, [""])[0]
            post = store.add("posts", ("user_id", "link", "name", "caption", "description"),
                             (user_id, f("link"), f("name"), f("caption"), f("description")))
            return self.reply(200, {"id": f"{user_id}_{post}"})
        if path == "/me/apprequests" and method == "post":
            user_id = self.caller(form)
            req = store.add("requests", ("user_id", "message", "title"),
                            (user_id, form.get("message", [""])[0], form.get("title", [""])[0]))
            return self.reply(200, {"request": str(req), "to": []})
        if path == "/app/events" and method == "post":
            # App events count for players who have not logged in too.
            try:
                user_id = self.caller(form)
            except GraphError:
                user_id = None
            store.add("events", ("user_id", "event"), (user_id, form.get("event", [""])[0]))
            return self.reply(200, {"success": True})
        raise GraphError(404, "unknown path " + path, 803)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=0, help="0 picks a free port")
    parser.add_argument("--db", default=":memory:", help="SQLite file of players and scores")
    parser.add_argument("--seed", action="append", default=[], metavar="NAME=SCORE",
                        help="a player with a score (repeatable)")
    parser.add_argument("--verbose", action="store_true", help="log each request's path")
    args = parser.parse_args()

    store = Store(args.db)
    for item in args.seed:
        name, sep, score = item.rpartition("=")
        if not sep or not name.strip() or not re.fullmatch(r"-?\d{1,10}", score):
            parser.error(f"--seed wants NAME=SCORE, got {item!r}")
        store.set_score(store.user(name.strip()), int(score))

    Handler.store = store
    Handler.verbose = args.verbose
    server = ThreadingHTTPServer((args.host, args.port), Handler)
    server.daemon_threads = True
    host, port = server.server_address[:2]
    print(f"listening on http://{host}:{port}", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
