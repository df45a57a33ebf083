#!/usr/bin/python3
"""Rail Rush's social network: players, their best scores and the leaderboard, for the game's
players on the internet, for play on the desktop and for the game's tests.

Graph-style paths. Each also answers a POST whose form carries "method=get"; the game sends its
access token as the form field "access_token" (an "Authorization: Bearer" header may carry it).
  POST /login        form device_secret, name -> {"access_token", "token_type", "expires_in", "id", "name"}
                     The device secret (made by the game on its first start) is the account; the
                     name is only what the board shows. A name alone gets no token.
  POST /logout       ends this token (form all=1: every token of the player)
  /me                -> {"id", "name"}
  /me/picture?...  /<id>/picture?g&width=W&height=H   -> a PNG of the player's colour
  /me/scores         (post, form score[, record]) -> {"success": true}; the best is kept, a lower
                     post never replaces it. (get) -> {"data": [the player's best]}
  /me/rank?around=N  -> {"rank", "players", "score", "user", "above": [...], "below": [...]}
  /app/scores?fields=score,user.limit(N)&offset=K     -> {"data": [{"score", "user"}], "paging"}
  /me/feed (post)    -> {"id"};  /me/apprequests (post) -> {"request", "to": []}
  /app/events (post, form event) -> {"success": true}   (no token needed; counted, not kept)
  /                  -> {"service": "social", "ok": true} (the game's connectivity test)
  /healthz           -> {"ok", "db", "schema"}; 503 when the database does not answer

Storage: a SQLite file (--db PATH; default in memory) or PostgreSQL (--db postgresql://...).
With --verifier PATH (a railrush binary), a new best needs the run's record, which the game replays.
The first line of standard output is "listening on http://HOST:PORT" (port 0 picks a free one).
"""

import argparse
import hashlib
import json
import logging
import math
import os
import re
import struct
import sys
import zlib
from functools import lru_cache
from urllib.parse import parse_qs

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import guard  # noqa: E402
import storage  # noqa: E402
import verifier as proof  # noqa: E402

MAX_BODY = 16 * 1024
# A score post may carry a record: 64 KiB as base64 text, with room for the other fields.
MAX_SCORE_BODY = 96 * 1024
MAX_PICTURE_SIDE = 256
MAX_SCORES = 100
MAX_NAME = 64
SCORE_LIMIT = 2**31 - 1
SCORE_TEXT = re.compile(r"[0-9]{1,10}")
SECRET_TEXT = re.compile(r"[A-Za-z0-9_-]{32,256}")
EVENT_TEXT = re.compile(r"[^\x00-\x1f\x7f]{1,64}")
LIMIT = re.compile(r"\.limit\((\d+)\)", re.IGNORECASE)
PICTURE = re.compile(r"/([A-Za-z0-9_.-]+)/picture")
FEED_FIELDS = {"link": 2048, "name": 512, "caption": 512, "description": 2048}


class GraphError(Exception):
    def __init__(self, status, message, code=100):
        super().__init__(message)
        self.status = status
        self.message = message
        self.code = code


def png(width, height, rgb):
    """A picture of one colour with a lighter disc in the middle, as PNG bytes."""
    light = bytes(min(255, c + 90) for c in rgb)
    dark = bytes(rgb)
    rows = bytearray()
    cx, cy, rad2 = width / 2, height * 0.42, (min(width, height) * 0.28) ** 2
    for y in range(height):
        # The disc covers one span of each row: pixels x with (x - cx)^2 <= rad2 - (y - cy)^2.
        # Built a span at a time, not a pixel at a time: a picture costs little beside its
        # compression (a few milliseconds at the largest size), even for a stranger asking for many.
        left = rad2 - (y - cy) ** 2
        first = last = 0
        if left >= 0:
            half = math.sqrt(left)
            first, last = max(0, math.ceil(cx - half)), min(width, math.floor(cx + half) + 1)
            while first > 0 and (first - 1 - cx) ** 2 <= left:
                first -= 1
            while first < last and (first - cx) ** 2 > left:
                first += 1
            while last < width and (last - cx) ** 2 <= left:
                last += 1
            while last > first and (last - 1 - cx) ** 2 > left:
                last -= 1
        rows.append(0)
        rows.extend(dark * first + light * (last - first) + dark * (width - last))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows)))
            + chunk(b"IEND", b""))


@lru_cache(maxsize=256)
def picture_of(user_id, width, height):
    digest = hashlib.sha256(str(user_id).encode()).digest()
    return png(width, height, (40 + digest[0] % 160, 40 + digest[1] % 160, 40 + digest[2] % 160))


def side(query, key):
    text = query.get(key, ["128"])[0]
    if not re.fullmatch(r"[0-9]{1,4}", text) or not 1 <= int(text) <= MAX_PICTURE_SIDE:
        raise GraphError(400, f"{key} must be between 1 and {MAX_PICTURE_SIDE}")
    return int(text)


def body_cap(path):
    return MAX_SCORE_BODY if path == "/me/scores" else MAX_BODY


class Social:
    """The service's behaviour, path by path, over a store."""

    def __init__(self, store, *, token_ttl, per_token, logins, check=None):
        self.store = store
        self.token_ttl = token_ttl
        self.per_token = per_token
        self.logins = logins
        self.check = check

    # Requests ----------------------------------------------------------------------------------

    def handle(self, http_method, path, query_text, body, headers, addr):
        """(status, body, content type) for one request."""
        try:
            form = parse_form(body) if http_method == "POST" else {}
            method = one(form, "method", "post" if http_method == "POST" else "get").lower()
            if method not in ("get", "post"):
                raise GraphError(400, "method is get or post")
            query = parse_qs(query_text, keep_blank_values=True)
            return self.route(method, path, query, form, headers, addr)
        except GraphError as e:
            return e.status, {"error": {"message": e.message, "type": "GraphMethodException", "code": e.code}}, None
        except storage.StorageError as e:
            guard.note("database error", logging.ERROR, error=str(e)[:200])
            return 503, {"error": {"message": "the service is busy; try again", "code": 2}}, None

    def route(self, method, path, query, form, headers, addr):
        if path == "/":
            return 200, {"service": "social", "ok": True}, None
        if path == "/healthz":
            healthy = self.store.healthy()
            return (200 if healthy else 503), {"ok": healthy, "db": self.store.kind,
                                               "schema": self.store.schema_version() if healthy else None}, None
        if path == "/login":
            if method != "post":
                raise GraphError(405, "log in with a POST")
            return self.log_in(form, addr)
        if path == "/app/events" and method == "post":
            return self.app_event(form, headers)
        picture = PICTURE.fullmatch(path)
        if picture and picture.group(1) != "me":
            return self.picture(picture.group(1), query)
        # Every other path is the caller's own.
        user_id, name = self.caller(form, headers)
        if path == "/me":
            return 200, {"id": str(user_id), "name": name}, None
        if picture:
            return self.picture(str(user_id), query)
        if path == "/logout" and method == "post":
            every = one(form, "all", "0") == "1"
            ended = self.store.revoke(user_id=user_id) if every else self.store.revoke(token=token_of(form, headers))
            guard.note("logout", user=user_id, tokens=ended)
            return 200, {"success": True, "revoked": ended}, None
        if path == "/me/scores":
            if method == "get":
                best = self.store.best(user_id)
                data = [] if best is None else [{"score": best, "user": {"name": name, "id": str(user_id)}}]
                return 200, {"data": data}, None
            return self.post_score(user_id, form)
        if path == "/me/rank":
            around = bounded_int(query, "around", 5, 0, 50)
            rank = self.store.rank(user_id, around)
            if rank is None:
                raise GraphError(404, "no score yet")
            return 200, rank, None
        if path == "/app/scores":
            return self.board(query)
        if path == "/me/feed" and method == "post":
            fields = {k: text_field(form, k, cap) for k, cap in FEED_FIELDS.items()}
            post = self.store.add_post("posts", user_id, fields)
            return 200, {"id": f"{user_id}_{post}"}, None
        if path == "/me/apprequests" and method == "post":
            fields = {"message": text_field(form, "message", 512), "title": text_field(form, "title", 128)}
            return 200, {"request": str(self.store.add_post("requests", user_id, fields)), "to": []}, None
        raise GraphError(404, "unknown path " + path[:100], 803)

    # Paths -------------------------------------------------------------------------------------

    def log_in(self, form, addr):
        if not self.logins.allow(addr):
            raise GraphError(429, "too many log-ins from this address; try again later", 4)
        secret = one(form, "device_secret")
        if not secret:
            raise GraphError(400, "a device secret is needed to log in")
        if not SECRET_TEXT.fullmatch(secret):
            raise GraphError(400, "the device secret must be 32 to 256 letters, digits, - or _")
        name = one(form, "name").strip()
        if not 1 <= len(name) <= MAX_NAME or not name.isprintable():
            raise GraphError(400, f"a name of 1 to {MAX_NAME} characters is needed")
        user_id, token, _ = self.store.log_in(secret, name, self.token_ttl)
        guard.note("login", user=user_id)
        return 200, {"access_token": token, "token_type": "bearer", "expires_in": self.token_ttl,
                     "id": str(user_id), "name": name}, None

    def caller(self, form, headers):
        token = token_of(form, headers)
        found = self.store.user_of_token(token) if token else None
        if not found:
            raise GraphError(401, "an active access token is needed", 190)
        if not self.per_token.allow(storage.digest(token)):
            raise GraphError(429, "too many requests for this player; slow down", 4)
        return found

    def post_score(self, user_id, form):
        text = one(form, "score")
        if not SCORE_TEXT.fullmatch(text):
            raise GraphError(400, "score must be a whole number")
        score = int(text)
        if score > SCORE_LIMIT:
            raise GraphError(400, f"score must be between 0 and {SCORE_LIMIT}")
        try:
            record = proof.decode_record(one(form, "record"))
        except proof.Refused as e:
            raise GraphError(e.status, e.message)
        if self.check is not None:
            best = self.store.best(user_id)
            if best is not None and score <= best:
                return 200, {"success": True}, None  # the best stands; nothing to prove
            if not record:
                raise GraphError(422, "a new best needs the record of its run")
            try:
                proven = self.check.score_of(record)
            except proof.Refused as e:
                guard.note("record refused", logging.WARNING, user=user_id, score=score, reason=e.message)
                raise GraphError(e.status, e.message)
            if proven != score:
                guard.note("record refused", logging.WARNING, user=user_id, score=score, replayed=proven)
                raise GraphError(422, f"the record replays to {proven}, not {score}")
        best = self.store.post_score(user_id, score)
        guard.note("score", user=user_id, score=score, best=best)
        return 200, {"success": True}, None

    def board(self, query):
        m = LIMIT.search(query.get("fields", [""])[0])
        limit = min(int(m.group(1)), MAX_SCORES) if m else bounded_int(query, "limit", 25, 1, MAX_SCORES)
        offset = bounded_int(query, "offset", 0, 0, 10**9)
        rows = self.store.top(limit + 1, offset)
        reply = {"data": rows[:limit]}
        if len(rows) > limit:
            reply["paging"] = {"next": f"/app/scores?limit={limit}&offset={offset + limit}"}
        return 200, reply, None

    def picture(self, who, query):
        width, height = side(query, "width"), side(query, "height")
        if not re.fullmatch(r"[0-9]{1,18}", who) or self.store.name_of(int(who)) is None:
            raise GraphError(404, "no such user", 803)
        return 200, picture_of(int(who), width, height), "image/png"

    def app_event(self, form, headers):
        # App events count for players who have not logged in too; they are counted by name only.
        event = one(form, "event")
        if not EVENT_TEXT.fullmatch(event):
            raise GraphError(400, "an event is a name of 1 to 64 characters")
        self.store.count_event(event)
        return 200, {"success": True}, None


def parse_form(body):
    try:
        text = body.decode("utf-8")
        return parse_qs(text, keep_blank_values=True, strict_parsing=False, max_num_fields=32)
    except UnicodeDecodeError:
        raise GraphError(400, "the form is not UTF-8")
    except ValueError:
        raise GraphError(400, "the form has too many fields")


def one(form, key, fallback=""):
    values = form.get(key)
    return values[0] if values else fallback


def token_of(form, headers):
    token = one(form, "access_token")
    if not token:
        auth = headers.get("authorization", "")
        if auth.lower().startswith("bearer "):
            token = auth[7:].strip()
    return token


def text_field(form, key, cap):
    value = one(form, key)
    if len(value) > cap:
        raise GraphError(400, f"{key} is longer than {cap} characters")
    return value


def bounded_int(query, key, fallback, low, high):
    text = query.get(key, [str(fallback)])[0]
    if not re.fullmatch(r"[0-9]{1,10}", text) or not low <= int(text) <= high:
        raise GraphError(400, f"{key} must be a whole number from {low} to {high}")
    return int(text)


def make_app(social, *, per_address, body_seconds):
    """The ASGI application: FastAPI's router over the service, behind the guard."""
    from fastapi import FastAPI, Request
    from fastapi.responses import Response
    from starlette.concurrency import run_in_threadpool
    from starlette.exceptions import HTTPException

    app = FastAPI(openapi_url=None, docs_url=None, redoc_url=None)

    def reply(status, body, kind):
        if kind is None:
            # The default separators, so that replies read as they always have.
            return Response(json.dumps(body).encode(), status, media_type="application/json")
        return Response(body, status, media_type=kind, headers={"cache-control": "max-age=3600"})

    @app.api_route("/{path:path}", methods=["GET", "POST"])
    async def graph(request: Request):
        status, body, kind = await run_in_threadpool(
            social.handle, request.method, request.url.path, request.url.query,
            request.scope.get("body", b""), request.headers, request.client.host if request.client else "-")
        return reply(status, body, kind)

    @app.exception_handler(HTTPException)
    async def graph_error(request, e):
        message = "unknown path " + request.url.path[:100] if e.status_code == 404 else str(e.detail)
        return reply(e.status_code, {"error": {"message": message, "type": "GraphMethodException", "code": 100}},
                     None)

    return guard.Guard(app, body_cap=body_cap, body_seconds=body_seconds, per_address=per_address)


def seed_players(store, items, parser):
    for item in items:
        name, sep, score = item.rpartition("=")
        if not sep or not name.strip() or not SCORE_TEXT.fullmatch(score) or int(score) > SCORE_LIMIT:
            parser.error(f"--seed wants NAME=SCORE with a score from 0 to {SCORE_LIMIT}, got {item!r}")
        store.post_score(store.add_player(name.strip()), int(score))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0],
                                     formatter_class=argparse.ArgumentDefaultsHelpFormatter)
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=0, help="0 picks a free port")
    parser.add_argument("--db", default=":memory:", help="SQLite file, or a postgresql:// URL")
    parser.add_argument("--db-pool", type=int, default=8, help="PostgreSQL connections")
    parser.add_argument("--seed", action="append", default=[], metavar="NAME=SCORE",
                        help="a player with a score (repeatable)")
    parser.add_argument("--token-ttl", type=int, default=24 * 3600, help="seconds a token lives")
    parser.add_argument("--verifier", metavar="PATH", help="a railrush binary: new bests need a replayed record")
    parser.add_argument("--verify-jobs", type=int, default=os.cpu_count() or 2, help="records checked at once")
    parser.add_argument("--verify-timeout", type=float, default=30, help="seconds a record may take to replay")
    parser.add_argument("--tls-cert", help="certificate chain (PEM): serve HTTPS")
    parser.add_argument("--tls-key", help="private key of the certificate (PEM)")
    parser.add_argument("--rate-per-address", type=float, default=30, help="requests a second (0: no limit)")
    parser.add_argument("--rate-per-token", type=float, default=10, help="requests a second (0: no limit)")
    parser.add_argument("--logins-per-address", type=float, default=1, help="log-ins a second (0: no limit)")
    parser.add_argument("--header-timeout", type=float, default=10, help="seconds for a request's head")
    parser.add_argument("--body-timeout", type=float, default=10, help="seconds for a request's body")
    parser.add_argument("--max-connections", type=int, default=1000)
    parser.add_argument("--trusted-proxy", help="addresses of a reverse proxy whose X-Forwarded-For is believed")
    parser.add_argument("--log-level", default="info", choices=["debug", "info", "warning", "error"])
    parser.add_argument("--revoke-player", type=int, metavar="ID",
                        help="end every token of player ID, then exit")
    parser.add_argument("--workers", type=int, default=1,
                        help="processes serving the one port (rate limits and record checks are per process)")
    parser.add_argument("--with-parent", action="store_true", help="stop when the starting program ends (tests)")
    args = parser.parse_args()
    if not 1 <= args.workers <= 64:
        parser.error("--workers must be from 1 to 64")
    if args.workers > 1 and args.db == ":memory:":
        parser.error("--workers needs a --db that the processes share (a file or a postgresql:// URL)")
    if bool(args.tls_cert) != bool(args.tls_key):
        parser.error("--tls-cert and --tls-key go together")
    if args.token_ttl < 1:
        parser.error("--token-ttl must be at least 1 second")
    guard.setup_logging(getattr(logging, args.log_level.upper()))
    if args.with_parent:
        guard.watch_parent()

    store = open_store(args)
    if args.revoke_player is not None:
        print(f"ended {store.revoke(user_id=args.revoke_player)} tokens of player {args.revoke_player}")
        return
    seed_players(store, args.seed, parser)
    if args.verifier and not os.access(os.path.abspath(args.verifier), os.X_OK):
        parser.error(f"the verifier {args.verifier} is not an executable file")
    sock = guard.listen(args.host, args.port)

    def announce():
        print("listening on " + guard.address_of(sock, bool(args.tls_cert)), flush=True)

    if args.workers == 1:
        serve(args, store, sock, announce)
        return
    # Each worker opens its own connections: none may be shared across a fork.
    store.close()
    guard.run_workers(args.workers, lambda ready: serve(args, open_store(args), sock, ready), announce)


def open_store(args):
    """The database of --db, created or migrated; exits with the reason when it cannot be used."""
    try:
        return storage.Store(args.db, pool_size=args.db_pool)
    except (storage.StorageError, OSError) as e:
        sys.exit(f"social service: the database cannot be used: {e}")
    except Exception as e:  # psycopg's connection errors, without their URL
        sys.exit(f"social service: the database cannot be used: {type(e).__name__}: {str(e).splitlines()[0]}")


def serve(args, store, sock, ready):
    """Serves on `sock` until SIGTERM: one process, with its own limits and record checks.
    `ready()` runs just before it serves."""
    check = proof.Verifier(args.verifier, args.verify_jobs, args.verify_timeout) if args.verifier else None
    social = Social(store, token_ttl=args.token_ttl,
                    per_token=guard.RateLimiter(args.rate_per_token, burst=max(20, 3 * args.rate_per_token)),
                    logins=guard.RateLimiter(args.logins_per_address, burst=max(10, 5 * args.logins_per_address)),
                    check=check)
    app = make_app(social, body_seconds=args.body_timeout,
                   per_address=guard.RateLimiter(args.rate_per_address, burst=max(60, 2 * args.rate_per_address)))
    guard.note("started", db=store.kind, schema=store.schema_version(), verifier=bool(check))
    ready()
    try:
        guard.serve(app, sock, tls_cert=args.tls_cert, tls_key=args.tls_key, header_seconds=args.header_timeout,
                    max_connections=args.max_connections, trusted_proxies=args.trusted_proxy)
    finally:
        if check:
            check.close()
        store.close()


if __name__ == "__main__":
    main()
