#!/usr/bin/python3
"""Load benchmark of the social service on loopback, for each back end (a SQLite file, PostgreSQL
in a throwaway cluster):

  1. rank queries as the board grows: 1,000, 10,000 and 100,000 players with scores; the time of
     /me/rank (rank, and the players around) for players all over the board, one at a time;
  2. load: at 10,000 players, bounded concurrent clients posting scores and reading ranks and the
     top of the board, against one service process and against several (--workers); requests a second (also as a share of the floor: the same clients asking
     for "/", which touches no database) and p50/p99 latency.

    tools/social/bench_social_service.py [--seconds 10] [--clients 32] [--backends sqlite,postgresql]
                                         [--workers 1,4]
"""

import argparse
import multiprocessing
import os
import random
import statistics
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import pgcluster  # noqa: E402
import storage  # noqa: E402
from client import Client  # noqa: E402

SERVICE = os.path.join(HERE, "social_service.py")
OPEN = ["--rate-per-address", "0", "--rate-per-token", "0", "--logins-per-address", "0", "--log-level", "warning"]


def fill(url, players, active, seed=1):
    """A board of `players` scores, and `active` of them with a device that logs in (their tokens)."""
    store = storage.Store(url)
    rng = random.Random(seed)
    t = storage.now()
    rows = [(f"Runner {n}", f"seed-{n}", t) for n in range(players)]
    with store._transaction() as cur:
        raw = cur._cur
        if store.kind == "postgresql":
            with raw.copy("COPY users (name, secret_hash, created_at) FROM STDIN") as copy:
                for row in rows:
                    copy.write_row(row)
            raw.execute("SELECT id FROM users ORDER BY id")
            ids = [r[0] for r in raw.fetchall()]
            with raw.copy("COPY scores (user_id, score, updated_at) FROM STDIN") as copy:
                for i in ids:
                    copy.write_row((i, rng.randrange(1_000_000), t))
        else:
            raw.executemany("INSERT INTO users (name, secret_hash, created_at) VALUES (?, ?, ?)", rows)
            raw.execute("SELECT id FROM users ORDER BY id")
            ids = [r[0] for r in raw.fetchall()]
            raw.executemany("INSERT INTO scores (user_id, score, updated_at) VALUES (?, ?, ?)",
                            [(i, rng.randrange(1_000_000), t) for i in ids])
    if store.kind == "postgresql":
        # A live server's autovacuum would have done this long since: statistics, and the
        # visibility map that lets counts read the index alone.
        import psycopg

        with psycopg.connect(url, autocommit=True) as conn:
            conn.execute("VACUUM ANALYZE")
    tokens = []
    for n in range(active):
        _, token, _ = store.log_in(f"{n:064x}", f"Active {n}", 3600)
        store.post_score(store.user_of_token(token)[0], rng.randrange(1_000_000))
        tokens.append(token)
    store.close()
    return tokens


class Service:
    def __init__(self, db, workers=1):
        self.proc = subprocess.Popen([SERVICE, "--db", db, "--workers", str(workers), *OPEN], stdout=subprocess.PIPE,
                                     text=True)
        line = self.proc.stdout.readline()
        if not line.startswith("listening on "):
            raise RuntimeError("the service did not start: " + line)
        self.base = line.split()[-1]

    def stop(self):
        self.proc.terminate()
        self.proc.wait(timeout=20)


def percentile(values, p):
    values = sorted(values)
    return values[min(len(values) - 1, int(p / 100 * len(values)))]


def rank_times(base, tokens, samples):
    """Milliseconds of /me/rank?around=5 for `samples` players, one request at a time."""
    times = []
    with Client(base) as c:
        for token in (tokens * (samples // len(tokens) + 1))[:samples]:
            t = time.perf_counter()
            r = c.post("/me/rank?around=5", {"access_token": token, "method": "get"})
            times.append((time.perf_counter() - t) * 1000)
            assert r.status_code == 200, r.text
    return times


def load_worker(base, tokens, seconds, threads, seed, out):
    """One client process: `threads` keep-alive connections, each a loop of the game's requests
    (with no tokens, of requests for "/")."""
    results = []
    lock = threading.Lock()
    deadline = time.monotonic() + seconds

    def run(k):
        rng = random.Random(seed * 1000 + k)
        mine = []
        with Client(base) as c:
            while time.monotonic() < deadline:
                token = rng.choice(tokens) if tokens else None
                roll = rng.random()
                t = time.perf_counter()
                if token is None:
                    kind, r = "floor", c.get("/")
                elif roll < 0.5:
                    kind, r = "post", c.post("/me/scores", {"access_token": token, "score": str(rng.randrange(1_200_000))})
                elif roll < 0.8:
                    kind, r = "rank", c.post("/me/rank?around=5", {"access_token": token, "method": "get"})
                else:
                    kind, r = "top", c.post("/app/scores?fields=score,user.limit(25)", {"access_token": token, "method": "get"})
                mine.append((kind, (time.perf_counter() - t) * 1000, r.status_code))
        with lock:
            results.extend(mine)

    workers = [threading.Thread(target=run, args=(k,)) for k in range(threads)]
    for w in workers:
        w.start()
    for w in workers:
        w.join()
    out.put(results)


def load(base, tokens, seconds, clients, processes):
    out = multiprocessing.Queue()
    per = max(1, clients // processes)
    procs = [multiprocessing.Process(target=load_worker, args=(base, tokens, seconds, per, p, out))
             for p in range(processes)]
    started = time.monotonic()
    for p in procs:
        p.start()
    results = [r for _ in procs for r in out.get()]
    for p in procs:
        p.join()
    elapsed = time.monotonic() - started
    failed = sum(1 for _, _, status in results if status != 200)
    summary = {"requests": len(results), "rps": len(results) / elapsed, "failed": failed,
               "clients": per * processes}
    for kind in ("all", "post", "rank", "top", "floor"):
        ms = [t for k, t, _ in results if kind in ("all", k)]
        summary[kind] = (percentile(ms, 50), percentile(ms, 99)) if ms else (0, 0)
    return summary


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--seconds", type=float, default=10, help="length of each load run")
    parser.add_argument("--clients", type=int, default=32, help="concurrent connections")
    parser.add_argument("--processes", type=int, default=4, help="client processes")
    parser.add_argument("--backends", default="sqlite,postgresql")
    parser.add_argument("--sizes", default="1000,10000,100000")
    parser.add_argument("--load-size", type=int, default=10000)
    parser.add_argument("--workers", default="1,4", help="service processes of each load run")
    args = parser.parse_args()
    sizes = [int(s) for s in args.sizes.split(",")]
    work = tempfile.TemporaryDirectory(prefix="social-bench-")
    cluster = None
    rank_rows, load_rows = [], []
    try:
        # The floor: the same clients on "/", which touches no database, from an empty one.
        service = Service(os.path.join(work.name, "floor.sqlite3"))
        try:
            load_rows.append(("floor (/, no database, 1 worker)", load(service.base, None, args.seconds, args.clients,
                                                             args.processes)))
        finally:
            service.stop()
        for backend in args.backends.split(","):
            if backend == "postgresql" and cluster is None:
                cluster = pgcluster.Cluster().start()
            for size in sorted(set(sizes + [args.load_size])):
                db = (cluster.create_database(f"bench{size}") if backend == "postgresql"
                      else os.path.join(work.name, f"bench{size}.sqlite3"))
                t = time.monotonic()
                tokens = fill(db, size, 500)
                print(f"{backend}: {size} players filled in {time.monotonic() - t:.1f} s", file=sys.stderr)
                service = Service(db)
                try:
                    if size in sizes:
                        ms = rank_times(service.base, tokens, 300)
                        rank_rows.append((backend, size, statistics.median(ms), percentile(ms, 99)))
                finally:
                    service.stop()
                if size == args.load_size:
                    for workers in (int(w) for w in args.workers.split(",")):
                        service = Service(db, workers)
                        try:
                            load_rows.append((f"{backend}, {workers} worker{'s' if workers > 1 else ''}",
                                              load(service.base, tokens, args.seconds, args.clients, args.processes)))
                        finally:
                            service.stop()
    finally:
        if cluster:
            cluster.stop()
        work.cleanup()

    print("Rank of a player and the 5 above and below (/me/rank?around=5), one request at a time:\n")
    print("| back end | players | p50 ms | p99 ms |\n|---|---:|---:|---:|")
    for backend, size, p50, p99 in rank_rows:
        print(f"| {backend} | {size:,} | {p50:.2f} | {p99:.2f} |")
    print(f"\nLoad at {args.load_size:,} players, {args.seconds:g} s: half score posts, 3/10 ranks, 1/5 top 25:\n")
    print("| back end | clients | requests/s | failed | p50 ms | p99 ms | post p50/p99 | rank p50/p99 | top p50/p99 |")
    print("|---|---:|---:|---:|---:|---:|---:|---:|---:|")
    floor = load_rows[0][1]["rps"]
    for backend, s in load_rows:
        print(f"| {backend} | {s['clients']} | {s['rps']:.0f} ({s['rps'] / floor:.2f} of the floor) | {s['failed']} | "
              f"{s['all'][0]:.1f} | {s['all'][1]:.1f} | "
              + " | ".join(f"{s[k][0]:.1f} / {s[k][1]:.1f}" for k in ("post", "rank", "top")) + " |")


if __name__ == "__main__":
    main()
