"""A throwaway PostgreSQL cluster in a temporary folder, for the service's tests and benchmark.

Debian's server binaries refuse to run as root, so when we are root the cluster belongs to an
unprivileged user (nobody by default); it listens on a Unix socket in its own folder only, so that
two clusters on one machine never meet.
"""

import glob
import os
import pwd
import shutil
import subprocess
import tempfile


def server_bin():
    found = sorted(glob.glob("/usr/lib/postgresql/*/bin/pg_ctl"))
    if not found:
        raise RuntimeError("PostgreSQL's server is not installed (Debian package postgresql)")
    return os.path.dirname(found[-1])


class Cluster:
    def __init__(self, user="nobody"):
        self.bin = server_bin()
        root = os.geteuid() == 0
        # As root, in /tmp: the unprivileged user could not reach a $TMPDIR in root's home.
        self.dir = tempfile.mkdtemp(prefix="railrush-pg-", dir="/tmp" if root else None)
        self.data = os.path.join(self.dir, "data")
        self.as_user = []
        if root:
            entry = pwd.getpwnam(user)
            os.chown(self.dir, entry.pw_uid, entry.pw_gid)
            self.as_user = ["setpriv", f"--reuid={entry.pw_uid}", f"--regid={entry.pw_gid}", "--clear-groups", "--"]
        self.started = False

    def _run(self, *argv):
        done = subprocess.run(self.as_user + list(argv), cwd=self.dir, capture_output=True, text=True,
                              env=dict(os.environ, LC_ALL="C"))
        if done.returncode != 0:
            raise RuntimeError(f"{os.path.basename(argv[0])} failed: {done.stderr.strip()[-500:]}")

    def start(self):
        self._run(f"{self.bin}/initdb", "-D", self.data, "-U", "railrush", "--auth=trust", "-E", "UTF8", "--no-sync")
        self.resume()
        return self

    def resume(self):
        """Starts the server of the cluster (again)."""
        options = f"-c listen_addresses='' -c unix_socket_directories={self.dir} -c fsync=on -c max_connections=200"
        self._run(f"{self.bin}/pg_ctl", "-D", self.data, "-l", os.path.join(self.dir, "log"), "-w", "-t", "60",
                  "-o", options, "start")
        self.started = True

    def crash(self):
        """Stops the server at once, as a power cut would, keeping the cluster's files."""
        self._run(f"{self.bin}/pg_ctl", "-D", self.data, "-m", "immediate", "-w", "stop")
        self.started = False

    def url(self, database="postgres"):
        return f"postgresql://railrush@/{database}?host={self.dir}"

    def create_database(self, name):
        import psycopg

        with psycopg.connect(self.url(), autocommit=True) as conn:
            conn.execute(f'CREATE DATABASE "{name}"')
        return self.url(name)

    def stop(self):
        try:
            if self.started:
                self._run(f"{self.bin}/pg_ctl", "-D", self.data, "-m", "fast", "-w", "stop")
        finally:
            self.started = False
            shutil.rmtree(self.dir, ignore_errors=True)

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()
