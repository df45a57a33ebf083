#!/usr/bin/python3
"""The social service as players and attackers meet it, on loopback, against both back ends: a
SQLite file, and PostgreSQL in a throwaway cluster.

    tools/social/test_social_service.py [-k PATTERN]     (unittest's options)
    tools/social/test_social_service.py PostgresqlService --shard 1/2   (every second case, from the first)
"""

import base64
import http.client
import os
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest


HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import pgcluster  # noqa: E402
from client import Client  # noqa: E402
import storage  # noqa: E402

SERVICE = os.path.join(HERE, "social_service.py")
# Limits off unless a test is about them: the tests come from one address at full speed.
OPEN = ["--rate-per-address", "0", "--rate-per-token", "0", "--logins-per-address", "0"]


def secret(n):
    return f"{n:064x}"


class Service:
    """The service as a child process, its log kept in a file."""

    def __init__(self, db, *args):
        self.log = tempfile.NamedTemporaryFile(prefix="social-log-", delete=False)
        self.proc = subprocess.Popen([SERVICE, "--db", db, *args], stdout=subprocess.PIPE,
                                     stderr=self.log, text=True)
        line = self.proc.stdout.readline()
        if not line.startswith("listening on "):
            self.stop()
            raise RuntimeError(f"the service did not start: {line!r} {self.logged()[-800:]}")
        self.base = line.split()[-1]
        self.client = Client(self.base)

    def post(self, path, **form):
        return self.client.post(path, data=form)

    def log_in(self, device, name="Player"):
        r = self.post("/login", device_secret=device, name=name)
        assert r.status_code == 200, r.text
        return r.json()

    def ask(self, token, path, **form):
        """A graph read, as the game sends it: a POST with method=get."""
        return self.post(path, access_token=token, method="get", **form)

    def logged(self):
        with open(self.log.name, encoding="utf-8", errors="replace") as f:
            return f.read()

    def stop(self, sig=signal.SIGTERM):
        if self.proc.poll() is None:
            self.proc.send_signal(sig)
            self.proc.wait(timeout=20)
        self.proc.stdout.close()
        if hasattr(self, "client"):
            self.client.close()

    def close(self):
        self.stop()
        os.unlink(self.log.name)


class Backend:
    """What a back end gives the tests: a fresh empty database for each, by URL or path."""

    def fresh(self):
        raise NotImplementedError


class SqliteBackend(Backend):
    name = "sqlite"

    def __init__(self):
        self.dir = tempfile.TemporaryDirectory(prefix="social-test-")
        self.count = 0

    def fresh(self):
        self.count += 1
        return os.path.join(self.dir.name, f"db{self.count}.sqlite3")

    def close(self):
        self.dir.cleanup()


class PostgresBackend(Backend):
    name = "postgresql"

    def __init__(self):
        self.cluster = pgcluster.Cluster().start()
        self.count = 0

    def fresh(self):
        self.count += 1
        return self.cluster.create_database(f"db{self.count}")

    def close(self):
        self.cluster.stop()


class ServiceCases:
    """Every case runs against each back end (the subclasses below)."""

    backend = None

    def start(self, *args, db=None):
        service = Service(db or self.backend.fresh(), *OPEN, *args)
        self.addCleanup(service.close)
        return service

    def test_a_name_is_only_a_display_name_and_the_device_secret_is_the_account(self):
        s = self.start()
        ann = s.log_in(secret(1), "Ann")
        self.assertEqual(s.post("/me/scores", access_token=ann["access_token"], score="900").json(),
                         {"success": True})
        # A name alone gets no token; a short or odd secret neither.
        for form, error in [({"name": "Ann"}, "a device secret is needed to log in"),
                            ({"name": "Ann", "device_secret": "abc"}, "the device secret must be"),
                            ({"name": "Ann", "device_secret": "x" * 31 + "!"}, "the device secret must be"),
                            ({"name": "", "device_secret": secret(2)}, "a name of 1 to 64"),
                            ({"name": "A" * 65, "device_secret": secret(2)}, "a name of 1 to 64"),
                            ({"name": "Ann\x07", "device_secret": secret(2)}, "a name of 1 to 64")]:
            r = s.post("/login", **form)
            self.assertEqual(r.status_code, 400, form)
            self.assertNotIn("access_token", r.json())
            self.assertIn(error, r.json()["error"]["message"])
        # Another device with the same name is another player, who sees nothing of Ann's.
        thief = s.log_in(secret(2), "Ann")
        self.assertNotEqual(thief["id"], ann["id"])
        self.assertEqual(s.ask(thief["access_token"], "/me/scores").json(), {"data": []})
        # Ann's device logs in again, under a new name: the same player, the same best.
        again = s.log_in(secret(1), "Ann Lee")
        self.assertEqual(again["id"], ann["id"])
        best = s.ask(again["access_token"], "/me/scores").json()["data"]
        self.assertEqual(best, [{"score": 900, "user": {"name": "Ann Lee", "id": ann["id"]}}])

    def test_scores_only_through_a_token_and_only_for_its_own_player(self):
        s = self.start()
        ann, bob = s.log_in(secret(1), "Ann"), s.log_in(secret(2), "Bob")
        s.post("/me/scores", access_token=ann["access_token"], score="100")
        for attempt in [lambda: s.post("/me/scores", score="99999"),
                        lambda: s.post("/me/scores", access_token="made-up", score="99999"),
                        lambda: s.client.post("/me/scores", data={"score": "99999"},
                                              headers={"Authorization": "Bearer made-up"})]:
            r = attempt()
            self.assertEqual(r.status_code, 401)
            self.assertEqual(r.json()["error"]["code"], 190)
        # Bob names Ann in every way a form could: his score stays his own.
        s.post("/me/scores", access_token=bob["access_token"], score="99999", user_id=ann["id"], id=ann["id"])
        self.assertEqual(s.post(f"/{ann['id']}/scores", access_token=bob["access_token"], score="7").status_code, 404)
        board = s.ask(bob["access_token"], "/app/scores").json()["data"]
        self.assertEqual([(row["user"]["name"], row["score"]) for row in board], [("Bob", 99999), ("Ann", 100)])
        # The header carries a token as well as the form does.
        r = s.client.post("/me", data={"method": "get"}, headers={"Authorization": "Bearer " + ann["access_token"]})
        self.assertEqual(r.json(), {"id": ann["id"], "name": "Ann"})

    def test_the_best_is_kept_and_scores_are_validated(self):
        s = self.start()
        token = s.log_in(secret(1))["access_token"]

        def best():
            return s.ask(token, "/me/scores").json()["data"][0]["score"]

        for posted, kept in [("500", 500), ("300", 500), ("500", 500), ("0", 500), ("2147483647", 2147483647)]:
            self.assertEqual(s.post("/me/scores", access_token=token, score=posted).status_code, 200)
            self.assertEqual(best(), kept, posted)
        fresh = s.log_in(secret(2))["access_token"]
        for bad in ["-1", "-0", "2147483648", "99999999999", "12abc", "1e5", "0x10", " 5", "5 ", "", "+5", "٣"]:
            r = s.post("/me/scores", access_token=fresh, score=bad)
            self.assertEqual(r.status_code, 400, bad)
            self.assertIn("score must be", r.json()["error"]["message"])
        self.assertEqual(s.ask(fresh, "/me/scores").json(), {"data": []})

    def test_ranks_top_pages_and_the_scores_around_a_player(self):
        s = self.start()
        tokens = {}
        for n in range(1, 31):
            player = s.log_in(secret(n), f"P{n:02}")
            tokens[n] = player["access_token"]
            # Pairs of equal scores: P01 and P02 have 10, … P29 and P30 have 150.
            s.post("/me/scores", access_token=player["access_token"], score=str(10 * ((n + 1) // 2)))
        pages, path = [], "/app/scores?limit=7&offset=0"
        while path:
            reply = s.ask(tokens[1], path).json()
            pages.append(reply["data"])
            path = reply.get("paging", {}).get("next")
        rows = [row for page in pages for row in page]
        self.assertEqual([len(p) for p in pages], [7, 7, 7, 7, 2])
        self.assertEqual(len({row["user"]["id"] for row in rows}), 30, "no player twice, none left out")
        self.assertEqual([row["score"] for row in rows], sorted((row["score"] for row in rows), reverse=True))
        self.assertEqual([r["score"] for r in s.ask(tokens[1], "/app/scores?fields=score,user.limit(3)").json()["data"]],
                         [150, 150, 140])

        mine = s.ask(tokens[16], "/me/rank?around=2").json()  # 80 points, with P15
        self.assertEqual((mine["rank"], mine["players"], mine["score"]), (15, 30, 80))
        self.assertEqual([(r["user"]["name"], r["score"]) for r in mine["above"]], [("P18", 90), ("P15", 80)])
        self.assertEqual([(r["user"]["name"], r["score"]) for r in mine["below"]], [("P13", 70), ("P14", 70)])
        top = s.ask(tokens[29], "/me/rank?around=3").json()
        self.assertEqual((top["rank"], top["above"]), (1, []))
        self.assertEqual(s.ask(tokens[30], "/me/rank").json()["rank"], 1, "equal scores share a rank")
        last = s.ask(tokens[2], "/me/rank?around=5").json()
        self.assertEqual((last["rank"], len(last["above"]), last["below"]), (29, 5, []))
        for bad in ["/me/rank?around=51", "/me/rank?around=-1", "/app/scores?offset=x", "/app/scores?limit=0"]:
            self.assertEqual(s.ask(tokens[1], bad).status_code, 400, bad)
        newcomer = s.log_in(secret(99))["access_token"]
        self.assertEqual(s.ask(newcomer, "/me/rank").status_code, 404)

    def test_tokens_expire_and_can_be_revoked(self):
        db = self.backend.fresh()
        s = self.start("--token-ttl", "2", db=db)
        token = s.log_in(secret(1))["access_token"]
        self.assertEqual(s.ask(token, "/me").status_code, 200)
        time.sleep(2.1)
        self.assertEqual(s.ask(token, "/me").status_code, 401, "an expired token")
        s.stop()

        s = self.start(db=db)
        phone, tablet = s.log_in(secret(1))["access_token"], s.log_in(secret(1))["access_token"]
        other = s.log_in(secret(2))["access_token"]
        self.assertEqual(s.post("/logout", access_token=phone).json(), {"success": True, "revoked": 1})
        self.assertEqual(s.ask(phone, "/me").status_code, 401)
        self.assertEqual(s.ask(tablet, "/me").status_code, 200, "only the token that logged out ends")
        third = s.log_in(secret(1))["access_token"]
        self.assertEqual(s.post("/logout", access_token=third, all="1").json()["revoked"], 2)
        self.assertEqual(s.ask(tablet, "/me").status_code, 401)
        self.assertEqual(s.ask(other, "/me").status_code, 200, "another player's tokens live on")
        # A device logging in again and again keeps a handful of live tokens, not one per log-in.
        many = [s.log_in(secret(3))["access_token"] for _ in range(storage.MAX_TOKENS_PER_PLAYER + 4)]
        live = [t for t in many if s.ask(t, "/me").status_code == 200]
        self.assertEqual(live, many[-storage.MAX_TOKENS_PER_PLAYER:])
        s.stop()
        # The operator can end a player's tokens from the command line.
        with storage.Store(db) as store:
            other_id = store.user_of_token(other)[0]
        done = subprocess.run([SERVICE, "--db", db, "--revoke-player", str(other_id)],
                              capture_output=True, text=True, timeout=30)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn("ended 1 tokens", done.stdout)
        s = self.start(db=db)
        self.assertEqual(s.ask(other, "/me").status_code, 401)

    def test_oversized_bodies_and_fields_are_refused(self):
        db = self.backend.fresh()
        s = self.start(db=db)
        token = s.log_in(secret(1))["access_token"]
        self.assertEqual(s.post("/me/feed", access_token=token, description="x" * 2049).status_code, 400)
        self.assertEqual(s.post("/me/feed", access_token=token, description="x" * 2048).status_code, 200)
        # A claimed length over the cap is refused before a byte of the body is read.
        with socket.create_connection(sock_address(s.base), timeout=5) as c:
            c.sendall(b"POST /me/feed HTTP/1.1\r\nHost: x\r\nContent-Length: 100000000\r\n\r\n")
            self.assertIn(b" 413 ", c.recv(4096))
        # A chunked body that grows past the cap, too (it ends where the service stops reading).
        with socket.create_connection(sock_address(s.base), timeout=5) as c:
            c.sendall(b"POST /login HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n"
                      + (b"1000\r\n" + b"a" * 4096 + b"\r\n") * 5)
            self.assertIn(b" 413 ", read_some(c))
        # A score post has room for a whole record, not more.
        record = base64.urlsafe_b64encode(os.urandom(64 * 1024)).rstrip(b"=").decode()
        self.assertEqual(s.post("/me/scores", access_token=token, score="5", record=record).status_code, 200)
        big = base64.urlsafe_b64encode(os.urandom(64 * 1024 + 3)).rstrip(b"=").decode()
        self.assertEqual(s.post("/me/scores", access_token=token, score="6", record=big).status_code, 400)
        for bad in ["a", "ab=c", "not base64!"]:
            self.assertEqual(s.post("/me/scores", access_token=token, score="6", record=bad).status_code, 400, bad)
        # Counters of app events stay bounded however many names are made up, and need no token.
        for n in range(storage.MAX_EVENT_NAMES + 20):
            self.assertEqual(s.post("/app/events", event=f"made-up {n}").status_code, 200)
        self.assertEqual(s.post("/app/events", event="").status_code, 400)
        self.assertEqual(s.post("/app/events", event="x" * 65).status_code, 400)
        with storage.Store(db) as store:
            counts = store.event_counts()
        self.assertEqual(len(counts), storage.MAX_EVENT_NAMES + 1, "the names first seen, and the rest")
        self.assertEqual(counts[storage.OTHER_EVENTS], 20)
        # A player's stories are kept newest first, up to a cap.
        for n in range(storage.MAX_POSTS_PER_PLAYER + 5):
            s.post("/me/feed", access_token=token, name=f"story {n}")
        with storage.Store(db) as store, store._transaction(write=False) as cur:
            cur.execute("SELECT MIN(name), COUNT(*) FROM posts WHERE name LIKE %s", ("story %",))
            self.assertEqual(cur.fetchone(), ("story 10", storage.MAX_POSTS_PER_PLAYER))

    def test_slow_clients_are_cut_off_and_others_are_served_meanwhile(self):
        s = self.start("--header-timeout", "1", "--body-timeout", "1")
        token = s.log_in(secret(1))["access_token"]
        trickling = [socket.create_connection(sock_address(s.base), timeout=5) for _ in range(40)]
        started = time.monotonic()
        stop = threading.Event()

        def trickle():
            # One byte of a request head every 0.2 s: never a whole head.
            head = b"GET /me HTTP/1.1\r\nHost: x\r\nX-Long: " + b"a" * 1000
            for i in range(len(head)):
                for c in trickling:
                    try:
                        c.send(head[i:i + 1])
                    except OSError:
                        pass
                if stop.wait(0.2):
                    return

        thread = threading.Thread(target=trickle, daemon=True)
        thread.start()
        try:
            quick = time.monotonic()
            self.assertEqual(s.ask(token, "/me").status_code, 200)
            # Well inside the 1 s head deadline: not served after the slow clients are cut off.
            self.assertLess(time.monotonic() - quick, 0.8, "served while slow clients hang on")
            for c in trickling:
                self.assertEqual(read_some(c, 4), b"", "closed without a reply")
            self.assertLess(time.monotonic() - started, 3.5)
        finally:
            stop.set()
            thread.join()
            for c in trickling:
                c.close()
        # A body that stops half-way gets 408 once its time is up.
        with socket.create_connection(sock_address(s.base), timeout=5) as c:
            c.sendall(b"POST /me/feed HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\naccess_token=")
            t = time.monotonic()
            self.assertIn(b" 408 ", read_some(c, 4))
            self.assertLess(time.monotonic() - t, 2.5)
        # An idle connection goes, too.
        with socket.create_connection(sock_address(s.base), timeout=5) as c:
            self.assertEqual(read_some(c, 4), b"")

    def test_rate_limits_per_address_per_token_and_for_log_ins(self):
        # Slow refills, so that the bursts show however fast this machine answers.
        s = Service(self.backend.fresh(), "--rate-per-address", "2", "--rate-per-token", "0.2",
                    "--logins-per-address", "0.01")
        self.addCleanup(s.close)
        token = s.log_in(secret(1))["access_token"]
        logins = [s.post("/login", device_secret=secret(n), name="P") for n in range(2, 14)]
        self.assertEqual([r.status_code for r in logins], [200] * 9 + [429] * 3, "a burst of 10 log-ins")
        replies = [s.ask(token, "/me") for _ in range(25)]
        self.assertEqual([r.status_code for r in replies], [200] * 20 + [429] * 5, "a burst of 20 for a token")
        self.assertIn("slow down", replies[-1].json()["error"]["message"])
        flood = [s.client.get("/").status_code for _ in range(40)]
        # 38 requests so far of the address's burst of 60: the flood runs into its limit, token or not.
        self.assertEqual(flood[:20], [200] * 20)
        self.assertIn(429, flood[22:])
        flood = [s.client.get("/").status_code for _ in range(80)]
        self.assertIn(429, flood, "the address's own limit, with no token at all")

    def test_scores_survive_a_restart_and_a_kill_during_writes(self):
        db = self.backend.fresh()
        s = self.start(db=db)
        tokens = [s.log_in(secret(n), f"P{n}")["access_token"] for n in range(8)]
        s.post("/me/scores", access_token=tokens[0], score="4242")
        s.stop()
        s = self.start(db=db)
        self.assertEqual(s.ask(tokens[0], "/me/scores").json()["data"][0]["score"], 4242, "token and best kept")

        acknowledged = {}
        lock = threading.Lock()

        def write(n):
            with Client(s.base, timeout=5) as client:
                for score in range(1, 100000):
                    try:
                        r = client.post("/me/scores", data={"access_token": tokens[n], "score": str(score)})
                    except (OSError, http.client.HTTPException):
                        return  # the service is gone, perhaps half-way through a reply
                    if r.status_code == 200:
                        with lock:
                            acknowledged[n] = score

        writers = [threading.Thread(target=write, args=(n,)) for n in range(1, 8)]
        for w in writers:
            w.start()
        time.sleep(1.5)
        s.proc.kill()  # kill -9, mid-write
        for w in writers:
            w.join()
        s.stop()
        self.assertGreater(min(acknowledged.values()), 5, "the writers were under way")
        s = self.start(db=db)
        for n, score in acknowledged.items():
            kept = s.ask(tokens[n], "/me/scores").json()["data"][0]["score"]
            self.assertGreaterEqual(kept, score, "every acknowledged best survives")
            self.assertLessEqual(kept, score + 1, "at most the one post under way when it died")
        if self.backend.name == "sqlite":
            import sqlite3
            self.assertEqual(sqlite3.connect(db).execute("PRAGMA integrity_check").fetchone()[0], "ok")

    def test_a_new_best_needs_a_record_that_replays_to_it(self):
        work = tempfile.TemporaryDirectory(prefix="social-verify-")
        self.addCleanup(work.cleanup)
        fake = os.path.join(work.name, "fake railrush; true")  # a name no shell would take as one word
        lock, overlaps = os.path.join(work.name, "busy"), os.path.join(work.name, "overlaps")
        with open(fake, "w") as f:
            f.write(FAKE_VERIFIER.format(log=os.path.join(work.name, "calls"), lock=lock, overlaps=overlaps))
        os.chmod(fake, 0o755)
        s = self.start("--verifier", fake, "--verify-jobs", "1", "--verify-timeout", "1")
        token = s.log_in(secret(1))["access_token"]

        def post(score, record=None, client=s.client):
            form = {"access_token": token, "score": str(score)}
            if record is not None:
                form["record"] = base64.urlsafe_b64encode(record.encode()).rstrip(b"=").decode()
            return client.post("/me/scores", form)

        def best():
            data = s.ask(token, "/me/scores").json()["data"]
            return data[0]["score"] if data else None

        for score, record, status, message in [
                (100, None, 422, "a new best needs the record of its run"),
                (100, "replays 99", 422, "the record replays to 99, not 100"),
                (100, "refuse the third jump lands in a train", 422, "the third jump lands in a train"),
                (100, "crash", 500, "the verifier failed (exit 1)"),
                (100, "sleep", 422, "the record did not replay within 1 s"),
                (100, "replays 100", 200, None),
                (50, None, 200, None),  # not a best: nothing to prove, nothing kept
                (250, "replays 250", 200, None)]:
            r = post(score, record)
            self.assertEqual(r.status_code, status, (score, record, r.text))
            if message:
                self.assertEqual(r.json()["error"]["message"], message)
        self.assertEqual(best(), 250)
        with open(os.path.join(work.name, "calls")) as f:
            calls = [line.split() for line in f]
        self.assertEqual(len(calls), 6, "the game checks every record of a new best, and only those")
        for argv in calls:
            self.assertEqual(argv[0], "--verify")
            self.assertFalse(os.path.exists(argv[1]), "each record's file is removed")
        # One check at a time with --verify-jobs 1: three at once take three turns.
        def post_slowly(n):
            with Client(s.base) as client:
                post(n, f"slow {n}", client)

        threads = [threading.Thread(target=post_slowly, args=(n,)) for n in (301, 302, 303)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        self.assertFalse(os.path.exists(overlaps), "two checks ran at once")
        self.assertEqual(best(), 303)

    def test_several_workers_share_the_port_and_one_that_dies_is_replaced(self):
        s = self.start("--workers", "3")
        workers = wait_for(lambda: children(s.proc.pid) if len(children(s.proc.pid)) == 3 else None)
        tokens = [s.log_in(secret(n), f"P{n}")["access_token"] for n in range(6)]

        def play(n):
            with Client(s.base) as client:
                for score in range(1, 21):
                    r = client.post("/me/scores", data={"access_token": tokens[n], "score": str(score * 10 + n)})
                    self.assertEqual(r.status_code, 200, r.text)

        threads = [threading.Thread(target=play, args=(n,)) for n in range(6)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        board = s.ask(tokens[0], "/app/scores").json()["data"]
        self.assertEqual([row["score"] for row in board], [205, 204, 203, 202, 201, 200])

        os.kill(workers[0], signal.SIGKILL)
        again = wait_for(lambda: (lambda now: now if len(now) == 3 and workers[0] not in now else None)(
            children(s.proc.pid)))
        self.assertEqual(len(set(again) & set(workers)), 2, "the other two served on")
        for _ in range(6):  # every worker is reached in time, none is a dead end
            with Client(s.base) as client:
                self.assertEqual(client.post("/me", {"access_token": tokens[1], "method": "get"}).status_code, 200)
        s.stop()
        self.assertEqual([pid for pid in again if os.path.exists(f"/proc/{pid}")], [], "every worker stopped")

    def test_tls_with_a_key_and_a_certificate(self):
        work = tempfile.TemporaryDirectory(prefix="social-tls-")
        self.addCleanup(work.cleanup)
        cert, key = os.path.join(work.name, "cert.pem"), os.path.join(work.name, "key.pem")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
                        "-days", "1", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"],
                       check=True, capture_output=True)
        s = self.start("--tls-cert", cert, "--tls-key", key)
        self.assertTrue(s.base.startswith("https://127.0.0.1:"), s.base)
        with Client(s.base, cafile=cert) as client:
            self.assertEqual(client.get("/").json(), {"service": "social", "ok": True})
        with self.assertRaises(OSError), Client(s.base.replace("https", "http"), timeout=5) as plain:
            plain.get("/")
        with self.assertRaises(OSError), Client(s.base, timeout=5) as unknown:
            unknown.get("/")  # a certificate nobody vouches for

    def test_the_log_tells_what_happened_and_never_a_token_or_secret(self):
        s = self.start()
        player = s.log_in(secret(77), "Ann")
        s.post("/me/scores", access_token=player["access_token"], score="12")
        s.ask(player["access_token"], "/me")
        s.client.get("/me?access_token=" + player["access_token"])
        s.stop()
        import json
        lines = [json.loads(line) for line in s.logged().splitlines()]
        requests = [(e["method"], e["path"], e["status"]) for e in lines if e["msg"] == "request"]
        self.assertEqual(requests, [("POST", "/login", 200), ("POST", "/me/scores", 200), ("POST", "/me", 200),
                                    ("GET", "/me", 401)])
        self.assertIn({"msg": "score", "user": int(player["id"]), "score": 12, "best": 12},
                      [{k: e[k] for k in ("msg", "user", "score", "best") if k in e} for e in lines])
        text = s.logged()
        self.assertNotIn(player["access_token"], text)
        self.assertNotIn(secret(77), text)
        self.assertNotIn(storage.digest(secret(77)), text)


FAKE_VERIFIER = r"""#!/bin/sh
# A stand-in for `railrush --verify FILE`: the record's text says what the run replays to.
echo "$1 $2" >> '{log}'
record=$(cat "$2")
case "$record" in
  "replays "*) echo "frames 1234"; echo "score ${{record#replays }}" ;;
  "refuse "*) echo "${{record#refuse }}" >&2; exit 3 ;;
  sleep) sleep 5 ;;
  "slow "*) mkdir '{lock}' 2>/dev/null || echo overlap >> '{overlaps}'
          sleep 0.3; rmdir '{lock}' 2>/dev/null; echo "score ${{record#slow }}" ;;
  *) echo "something broke" >&2; exit 1 ;;
esac
"""


def children(pid):
    """The pids of the live processes whose parent is `pid`."""
    found = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    fields = f.read().rsplit(")", 1)[1].split()
            except OSError:
                continue
            if int(fields[1]) == pid and fields[0] != "Z":
                found.append(int(entry))
    return sorted(found)


def wait_for(probe, seconds=10):
    """The first true value of `probe()` within `seconds`."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = probe()
        if value:
            return value
        time.sleep(0.05)
    raise AssertionError(f"not within {seconds} s")


def sock_address(base):
    host, port = base.split("//")[1].rsplit(":", 1)
    return host, int(port)


def read_some(c, seconds=2):
    """What the peer sends until it closes or `seconds` pass."""
    c.settimeout(seconds)
    data = b""
    try:
        while True:
            chunk = c.recv(4096)
            if not chunk:
                return data
            data += chunk
    except (socket.timeout, ConnectionResetError):
        return data


class SqliteService(ServiceCases, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.backend = SqliteBackend()

    @classmethod
    def tearDownClass(cls):
        cls.backend.close()


class PostgresqlService(ServiceCases, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.backend = PostgresBackend()

    @classmethod
    def tearDownClass(cls):
        cls.backend.close()

    def test_a_database_that_goes_away_is_answered_503_and_the_service_recovers(self):
        cluster = self.backend.cluster
        s = self.start("--db-pool", "2")
        token = s.log_in(secret(1))["access_token"]
        self.assertEqual(s.post("/me/scores", access_token=token, score="10").status_code, 200)
        cluster.crash()
        self.addCleanup(lambda: cluster.started or cluster.resume())
        started = time.monotonic()
        health = s.client.get("/healthz")
        self.assertEqual((health.status_code, health.json()["ok"]), (503, False))
        for _ in range(3):  # every pooled connection finds the server gone, and none hangs
            r = s.post("/me/scores", access_token=token, score="20")
            self.assertEqual(r.status_code, 503, r.text)
            self.assertIn("try again", r.json()["error"]["message"])
        self.assertLess(time.monotonic() - started, 5)
        cluster.resume()
        self.assertEqual(s.client.get("/healthz").json(),
                         {"ok": True, "db": "postgresql", "schema": len(storage.MIGRATIONS)})
        self.assertEqual(s.post("/me/scores", access_token=token, score="30").status_code, 200)
        self.assertEqual(s.ask(token, "/me/scores").json()["data"][0]["score"], 30)


class Schema(unittest.TestCase):
    """Migration of a SQLite file made by an earlier service, and files the service must not touch."""

    def test_an_older_schema_is_migrated_and_a_foreign_or_newer_one_refused(self):
        import sqlite3
        with tempfile.TemporaryDirectory() as d:
            old = os.path.join(d, "old.sqlite3")
            conn = sqlite3.connect(old)
            conn.executescript("CREATE TABLE schema_version (version INTEGER NOT NULL);"
                               "INSERT INTO schema_version VALUES (1);" + storage.MIGRATIONS[0]["sqlite"]
                               + "INSERT INTO users (name, secret_hash, created_at) VALUES ('Ann', 'h', 0);"
                               "INSERT INTO scores VALUES (1, 77, 0);")
            conn.commit()
            conn.close()
            with storage.Store(old) as store:
                self.assertEqual(store.schema_version(), len(storage.MIGRATIONS))
                self.assertEqual(store.top(5), [{"score": 77, "user": {"name": "Ann", "id": "1"}}])
            indexes = {r[0] for r in sqlite3.connect(old).execute("SELECT name FROM sqlite_master WHERE type='index'")}
            self.assertIn("scores_rank", indexes)

            foreign = os.path.join(d, "foreign.sqlite3")
            sqlite3.connect(foreign).executescript("CREATE TABLE users (id TEXT, name TEXT);")
            with self.assertRaisesRegex(storage.StorageError, "another program"):
                storage.Store(foreign)
            conn = sqlite3.connect(old)
            conn.execute("UPDATE schema_version SET version = 99")
            conn.commit()
            with self.assertRaisesRegex(storage.StorageError, "newer than this service knows"):
                storage.Store(old)


if __name__ == "__main__":
    if "--durations" in sys.argv:
        sys.argv.remove("--durations")
        run = unittest.TestCase.run

        def timed(self, result=None):
            t = time.monotonic()
            run(self, result)
            print(f"{time.monotonic() - t:6.2f} s  {self.id()}", file=sys.stderr)

        unittest.TestCase.run = timed
    if "--shard" in sys.argv:
        # --shard K/N runs every N-th of the named classes' cases, from the K-th: ctest runs the
        # shards side by side, as most of a case's time is spent waiting on the service.
        at = sys.argv.index("--shard")
        k, n = (int(x) for x in sys.argv[at + 1].split("/"))
        names = sys.argv[1:at] + sys.argv[at + 2:]
        cases = [case for suite in unittest.defaultTestLoader.loadTestsFromNames(names, sys.modules[__name__])
                 for case in suite]
        cases.sort(key=lambda case: case.id())
        shard = unittest.TestSuite(case for i, case in enumerate(cases) if i % n == k - 1)
        sys.exit(not unittest.TextTestRunner(verbosity=1).run(shard).wasSuccessful())
    unittest.main()
