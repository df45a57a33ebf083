"""A small keep-alive HTTP client for the service's tests and benchmark: a request's head and body go
out in one write (http.client does that for a body of bytes), so that no reply waits on delayed ACKs.
"""

import http.client
import json
import ssl
from urllib.parse import urlencode, urlsplit


class Reply:
    def __init__(self, status, body, headers):
        self.status_code = status
        self.content = body
        self.headers = headers

    @property
    def text(self):
        return self.content.decode("utf-8", "replace")

    def json(self):
        return json.loads(self.content)


class Client:
    def __init__(self, base, timeout=10, cafile=None):
        url = urlsplit(base)
        self.https = url.scheme == "https"
        self.host, self.port = url.hostname, url.port
        self.timeout = timeout
        self.context = ssl.create_default_context(cafile=cafile) if self.https else None
        self.conn = None

    def _connect(self):
        if self.https:
            return http.client.HTTPSConnection(self.host, self.port, timeout=self.timeout, context=self.context)
        return http.client.HTTPConnection(self.host, self.port, timeout=self.timeout)

    def request(self, method, path, data=None, headers=None):
        body = urlencode(data).encode() if data is not None else None
        head = {"Content-Type": "application/x-www-form-urlencoded"} if body is not None else {}
        head.update(headers or {})
        for attempt in (0, 1):
            if self.conn is None:
                self.conn = self._connect()
            try:
                self.conn.request(method, path, body=body, headers=head)
                r = self.conn.getresponse()
                reply = Reply(r.status, r.read(), dict(r.getheaders()))
                if r.will_close:
                    self.close()
                return reply
            except (http.client.RemoteDisconnected, BrokenPipeError, ConnectionResetError):
                # A kept-alive connection the service closed meanwhile: once more on a new one.
                self.close()
                if attempt:
                    raise

    def post(self, path, data=None, headers=None):
        return self.request("POST", path, data if data is not None else {}, headers)

    def get(self, path, headers=None):
        return self.request("GET", path, None, headers)

    def close(self):
        if self.conn is not None:
            self.conn.close()
            self.conn = None

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
