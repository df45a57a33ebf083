"""What keeps a web service of the game standing when it faces the internet: connections that must
send their request in time, bodies read whole under a cap and a deadline, rate limits per address,
and one JSON line of log per request (the path only: tokens and secrets travel in bodies).

Shared by the social and the cross-promotion services.
"""

import asyncio
import json
import logging
import os
import socket
import ssl
import sys
import threading
import time
from collections import OrderedDict

from uvicorn.protocols.http.h11_impl import H11Protocol

log = logging.getLogger("railrush")


class JsonLines(logging.Formatter):
    """One JSON object a line: time, level, message, and the record's `fields`."""

    def format(self, record):
        entry = {"t": time.strftime("%Y-%m-%dT%H:%M:%S", time.gmtime(record.created)) + "Z",
                 "level": record.levelname.lower(), "msg": record.getMessage()}
        entry.update(getattr(record, "fields", {}))
        if record.exc_info:
            entry["error"] = self.formatException(record.exc_info).splitlines()[-1]
        return json.dumps(entry, ensure_ascii=False)


def setup_logging(level):
    handler = logging.StreamHandler(sys.stderr)
    handler.setFormatter(JsonLines())
    for name in ("railrush", "uvicorn.error"):
        logger = logging.getLogger(name)
        logger.handlers[:] = [handler]
        logger.propagate = False
        logger.setLevel(level if name == "railrush" else max(level, logging.WARNING))


def note(msg, level=logging.INFO, **fields):
    log.log(level, msg, extra={"fields": fields})


class RateLimiter:
    """A token bucket per key (an address, a token's hash): `rate` requests a second with bursts of
    `burst`. It remembers at most `max_keys` keys, dropping the longest unseen first, so that a flood
    of new addresses costs bounded memory. A rate of 0 lets everything through."""

    def __init__(self, rate, burst, max_keys=100_000):
        self.rate = rate
        self.burst = max(burst, 1)
        self.max_keys = max_keys
        self.buckets = OrderedDict()
        self.lock = threading.Lock()

    def allow(self, key):
        if self.rate <= 0:
            return True
        t = time.monotonic()
        with self.lock:
            tokens, last = self.buckets.pop(key, (self.burst, t))
            tokens = min(self.burst, tokens + (t - last) * self.rate)
            allowed = tokens >= 1
            self.buckets[key] = (tokens - 1 if allowed else tokens, t)
            if len(self.buckets) > self.max_keys:
                self.buckets.popitem(last=False)
            return allowed


def timed_protocol(header_seconds):
    """uvicorn's HTTP/1.1 protocol with a deadline for each request's head: a connection that has
    not sent a whole request line and headers within `header_seconds` of opening (or of its last
    reply) is closed, however slowly it trickles bytes."""

    class TimedH11(H11Protocol):
        def connection_made(self, transport):
            super().connection_made(transport)
            # A reply's head and body go out as two writes: without this the body would wait for
            # the client's delayed ACK, some 40 ms a request.
            sock = transport.get_extra_info("socket")
            if sock is not None and sock.family in (socket.AF_INET, socket.AF_INET6):
                sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            self._head_deadline = None
            self._arm()

        def _arm(self):
            self._disarm()
            self._head_deadline = self.loop.call_later(header_seconds, self._too_slow)

        def _disarm(self):
            if getattr(self, "_head_deadline", None) is not None:
                self._head_deadline.cancel()
                self._head_deadline = None

        def _too_slow(self):
            self._head_deadline = None
            if not self.transport.is_closing():
                note("connection closed: its request did not arrive in time", logging.INFO,
                     addr=self.client[0] if self.client else None)
                self.transport.close()

        def data_received(self, data):
            super().data_received(data)
            if self.cycle is not None and not self.cycle.response_complete:
                self._disarm()  # the head is in; the body has its own deadline

        def on_response_complete(self):
            super().on_response_complete()
            if not self.transport.is_closing():
                self._arm()

        def connection_lost(self, exc):
            self._disarm()
            super().connection_lost(exc)

    return TimedH11


# The game's page calls the services from its own origin: every reply lets any page read it (the
# services take no cookies, so no credentials are shared), and a browser's preflight is answered.
CORS_HEADERS = [(b"access-control-allow-origin", b"*")]
PREFLIGHT_HEADERS = [(b"access-control-allow-methods", b"GET, POST"),
                     (b"access-control-allow-headers", b"content-type"),
                     (b"access-control-max-age", b"86400"), (b"content-length", b"0")]


class Guard:
    """ASGI middleware: the per-address rate limit, the body cap and deadline, CORS, and the request
    log. The body is read here, whole, and left in scope["body"] for the handlers."""

    def __init__(self, app, *, body_cap, body_seconds, per_address, log_requests=True):
        self.app = app
        self.body_cap = body_cap  # a number, or a function of the path
        self.body_seconds = body_seconds
        self.per_address = per_address
        self.log_requests = log_requests

    async def __call__(self, scope, receive, send):
        if scope["type"] != "http":
            return await self.app(scope, receive, send)
        started = time.monotonic()
        addr = scope["client"][0] if scope.get("client") else "-"
        status = {"code": 0}

        async def send_logged(message):
            if message["type"] == "http.response.start":
                status["code"] = message["status"]
                message = {**message, "headers": list(message.get("headers", [])) + CORS_HEADERS}
            await send(message)

        try:
            if not self.per_address.allow(addr):
                await plain_reply(send_logged, 429, "too many requests from this address; slow down", close=False)
                return
            if scope["method"] == "OPTIONS":
                await send_logged({"type": "http.response.start", "status": 204, "headers": PREFLIGHT_HEADERS})
                await send_logged({"type": "http.response.body", "body": b""})
                return
            cap = self.body_cap(scope["path"]) if callable(self.body_cap) else self.body_cap
            body = await self._read_body(scope, receive, send_logged, cap)
            if body is None:
                return
            scope["body"] = body
            replayed = False

            async def replay():
                nonlocal replayed
                if not replayed:
                    replayed = True
                    return {"type": "http.request", "body": body, "more_body": False}
                return await receive()

            await self.app(scope, replay, send_logged)
        finally:
            if self.log_requests:
                note("request", method=scope["method"], path=scope["path"], status=status["code"],
                     ms=round((time.monotonic() - started) * 1000, 1), addr=addr)

    async def _read_body(self, scope, receive, send, cap):
        length = None
        for name, value in scope["headers"]:
            if name == b"content-length":
                try:
                    length = int(value)
                except ValueError:
                    await plain_reply(send, 400, "bad Content-Length")
                    return None
        if length is not None and length > cap:
            await plain_reply(send, 413, "request body too large")
            return None
        chunks, size = [], 0
        deadline = time.monotonic() + self.body_seconds
        while True:
            left = deadline - time.monotonic()
            try:
                message = await asyncio.wait_for(receive(), timeout=max(left, 0.001))
            except asyncio.TimeoutError:
                await plain_reply(send, 408, "the request body did not arrive in time")
                return None
            if message["type"] == "http.disconnect":
                return None
            chunk = message.get("body", b"")
            size += len(chunk)
            if size > cap:
                await plain_reply(send, 413, "request body too large")
                return None
            chunks.append(chunk)
            if not message.get("more_body"):
                return b"".join(chunks)


async def plain_reply(send, status, message, close=True):
    """A Graph-style error reply; a connection whose body was left unread is closed after it."""
    body = json.dumps({"error": {"message": message, "type": "GraphMethodException", "code": 100}}).encode()
    headers = [(b"content-type", b"application/json"), (b"content-length", str(len(body)).encode())]
    if close:
        headers.append((b"connection", b"close"))
    await send({"type": "http.response.start", "status": status, "headers": headers})
    await send({"type": "http.response.body", "body": body})


def listen(host, port):
    """A listening socket on host:port (0: a free port), made before the server starts so that its
    address can be printed first."""
    family = socket.AF_INET6 if ":" in host else socket.AF_INET
    sock = socket.socket(family, socket.SOCK_STREAM)
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    sock.bind((host, port))
    sock.listen(2048)
    sock.set_inheritable(True)
    return sock


def address_of(sock, tls):
    host, port = sock.getsockname()[:2]
    shown = f"[{host}]" if ":" in host else host
    return f"{'https' if tls else 'http'}://{shown}:{port}"


def serve(app, sock, *, tls_cert=None, tls_key=None, header_seconds=10, keep_alive_seconds=5,
          max_connections=1000, trusted_proxies=None):
    """Runs `app` on `sock` until SIGTERM or SIGINT."""
    import uvicorn

    config = uvicorn.Config(app, http=timed_protocol(header_seconds), lifespan="off", log_config=None,
                            access_log=False, timeout_keep_alive=keep_alive_seconds,
                            limit_concurrency=max_connections, server_header=False,
                            proxy_headers=bool(trusted_proxies), forwarded_allow_ips=trusted_proxies,
                            ssl_certfile=tls_cert, ssl_keyfile=tls_key,
                            ssl_ciphers="ECDHE+AESGCM:ECDHE+CHACHA20:DHE+AESGCM")
    config.load()
    if config.ssl is not None:
        config.ssl.minimum_version = ssl.TLSVersion.TLSv1_2
    server = uvicorn.Server(config)
    server.run(sockets=[sock])


def run_workers(count, serve_one, on_ready):
    """Runs `serve_one(ready)` in `count` forked processes, which share the listening socket, until
    SIGTERM or SIGINT, passed on to them. Each worker calls `ready()` once it is about to serve;
    `on_ready()` runs here when all have (so that the first clients reach every worker, not the
    quickest one alone). A worker that dies is replaced; each ends with this process if it is
    killed outright."""
    import signal

    workers = {}
    stopping = False
    # The pipe workers report on; None once closed here, so that a replacement worker never
    # touches a descriptor number that has since been reused.
    pipe_fds = list(os.pipe())

    def start(slot):
        # Signals wait until each side has the handlers it should: a worker must never run ours.
        signal.pthread_sigmask(signal.SIG_BLOCK, {signal.SIGTERM, signal.SIGINT})
        pid = os.fork()
        if pid == 0:
            code = 1
            signal.signal(signal.SIGTERM, signal.SIG_DFL)
            signal.signal(signal.SIGINT, signal.SIG_DFL)
            signal.pthread_sigmask(signal.SIG_UNBLOCK, {signal.SIGTERM, signal.SIGINT})
            if pipe_fds[0] is not None:
                os.close(pipe_fds[0])

            def ready():
                if pipe_fds[1] is not None:  # a replacement worker: nobody is waiting
                    os.write(pipe_fds[1], b".")
                    os.close(pipe_fds[1])
                    pipe_fds[1] = None

            try:
                watch_parent()
                serve_one(ready)
                code = 0
            except SystemExit as e:
                code = e.code if isinstance(e.code, int) else 1
            except BaseException:
                log.exception("worker failed")
            finally:
                logging.shutdown()
                os._exit(code)
        workers[pid] = (slot, time.monotonic())
        signal.pthread_sigmask(signal.SIG_UNBLOCK, {signal.SIGTERM, signal.SIGINT})

    def stop(signum, frame):
        nonlocal stopping
        stopping = True
        for pid in list(workers):
            try:
                os.kill(pid, signal.SIGTERM)
            except ProcessLookupError:
                pass

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    for slot in range(count):
        start(slot)
    ready_in, ready_out = pipe_fds
    pipe_fds[:] = [None, None]
    os.close(ready_out)
    # Each worker writes a byte when it is ready; once every worker has written or ended, the pipe
    # reads empty.
    arrived = 0
    with os.fdopen(ready_in, "rb", buffering=0) as pipe:
        while arrived < count:
            got = pipe.read(count - arrived)
            if not got:
                break
            arrived += len(got)
    note("workers started", workers=count, ready=arrived, pids=sorted(workers))
    if arrived == 0:
        stop(None, None)
        while workers:
            workers.pop(os.wait()[0], None)
        sys.exit("social service: no worker started")
    on_ready()
    while workers:
        try:
            pid, status = os.wait()
        except ChildProcessError:
            break
        except InterruptedError:
            continue
        slot, began = workers.pop(pid, (None, 0))
        if slot is None or stopping:
            continue
        note("worker ended; starting another", logging.WARNING, pid=pid, status=os.waitstatus_to_exitcode(status))
        # A worker that cannot even start would fail at once again: not more than once a second.
        time.sleep(max(0.0, 1.0 - (time.monotonic() - began)))
        if not stopping:
            start(slot)


def watch_parent():
    """Ends the process once its parent is gone, even if the parent could not stop it (tests)."""
    parent = os.getppid()

    def watch():
        while os.getppid() == parent:
            time.sleep(0.25)
        os._exit(0)

    threading.Thread(target=watch, daemon=True).start()
