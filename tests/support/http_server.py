#!/usr/bin/env python3
"""A small HTTP(S) server for the retrieval tests.

Serves the files of --root and a few special routes. Listens on --host with a
free port and prints that port on the first line of standard output. Ends when
standard input reaches its end (the test process closed it or died) or on
SIGTERM.

Routes (everything else is a file below --root):
  /auth/basic/<rest>    Basic authentication, then <rest> is served as a route
  /auth/digest/<rest>   Digest authentication (MD5, qop=auth), then <rest>
  /redirect?to=URL[&code=N]   redirect to URL (relative or absolute)
  /loop                 redirects to itself
  /status/<code>[?reason=TEXT]  answers with that status (and reason)
  /huge?bytes=N[&length=1]    N bytes, chunked or with a Content-Length
  /hang                 reads the request and never answers
  /trickle              promises 100 bytes and sends one per second
  /badauth              401 without a challenge a client can answer
  /record/<key>         records the Authorization header (or "-"); asks for
                        Basic authentication when there is none
  /recorded/<key>       the recorded values, one per line
  /headers              the request target and headers, one per line
  /cookie/set, /cookie/check  a cookie set before a redirect must come back
  /log/<key>/<rest>     records the request target, then <rest> as a route
  /slow/<ms>/<rest>     waits that long, then <rest> as a route
  /gzip/<rest>, /deflate/<rest>, /rawdeflate/<rest>
                        <rest> compressed (zlib's or a raw deflate stream for
                        deflate), whatever the request accepts
  /gzipbomb?bytes=N     N bytes once decoded, gzip-compressed
Files are sent as text/xml (.html files as text/html); ?type=T sends T. A
request with a query is answered from the file named by the path, "?" and the
query, when there is one (Service.svc?xsd=xsd0).
/status/<code> takes ?body=TEXT and ?type=T for its body.

As a proxy (requests for an absolute URL, and CONNECT) it forwards to a
loopback target and answers for any other host itself, from its own routes;
with --proxy-auth it asks for Basic authentication first. The targets it was
asked for are recorded under the key "proxy".
"""

import argparse
import base64
import hashlib
import http.server
import os
import re
import secrets
import select
import socket
import socketserver
import ssl
import sys
import threading
import time
import urllib.parse
import zlib

STOP = threading.Event()
RECORDS = {}
RECORDS_LOCK = threading.Lock()
NONCES = set()
REALM = "tessel"


def md5(text):
    return hashlib.md5(text.encode("utf-8")).hexdigest()


def parse_auth_params(text):
    params = {}
    for m in re.finditer(r'(\w+)\s*=\s*(?:"((?:[^"\\]|\\.)*)"|([^\s,]*))', text):
        params[m.group(1).lower()] = m.group(2) if m.group(2) is not None else m.group(3)
    return params


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "tessel-test"
    sys_version = ""

    def log_message(self, *args):
        pass

    encoding = None

    def do_GET(self):
        try:
            if self.path.startswith("http://"):
                return self.forward()
            self.route(self.path)
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError, TimeoutError, OSError):
            self.close_connection = True

    def do_CONNECT(self):
        try:
            self.tunnel()
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError, TimeoutError, OSError):
            pass
        self.close_connection = True

    # ---- answers ----
    def answer(self, code, body=b"", headers=None, content_type="text/xml"):
        if isinstance(body, str):
            body = body.encode("utf-8")
        if self.encoding:
            body = compress(body, self.encoding)
            headers = list(headers or []) + [
                ("Content-Encoding", "deflate" if self.encoding == "rawdeflate" else self.encoding)]
        self.send_response(code)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        for name, value in (headers or []):
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body)

    def challenge(self, value):
        self.answer(401, "<unauthorized/>", [("WWW-Authenticate", value)])

    # ---- routing ----
    def route(self, target):
        parts = urllib.parse.urlsplit(target)
        path = parts.path
        query = urllib.parse.parse_qs(parts.query)
        for prefix, check in (("/auth/basic/", self.basic_ok), ("/auth/digest/", self.digest_ok)):
            if path.startswith(prefix):
                if check():
                    rest = "/" + target[len(prefix):]
                    return self.route(rest)
                return None
        if path.startswith("/log/"):
            key, _, rest = target[len("/log/"):].partition("/")
            with RECORDS_LOCK:
                RECORDS.setdefault(key, []).append(self.path)
            return self.route("/" + rest)
        if path.startswith("/slow/"):
            ms, _, rest = target[len("/slow/"):].partition("/")
            if STOP.wait(int(ms) / 1000.0):
                return None
            return self.route("/" + rest)
        for encoding in ("gzip", "deflate", "rawdeflate"):
            prefix = "/%s/" % encoding
            if path.startswith(prefix):
                self.encoding = encoding
                return self.route("/" + target[len(prefix):])
        if path == "/gzipbomb":
            return self.gzipbomb(int(query["bytes"][0]))
        if path == "/redirect":
            code = int(query.get("code", ["302"])[0])
            return self.answer(code, "", [("Location", query["to"][0])])
        if path == "/loop":
            return self.answer(302, "", [("Location", "/loop")])
        if path.startswith("/status/"):
            code = int(path[len("/status/"):])
            raw = urllib.parse.parse_qs(parts.query, encoding="latin-1")  # bytes as sent
            body = raw.get("body", ["<error/>"])[0].encode("latin-1")
            self.send_response(code, query.get("reason", [None])[0])
            if "type" in query:
                self.send_header("Content-Type", query["type"][0])
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            return self.wfile.write(body)
        if path == "/huge":
            return self.huge(int(query["bytes"][0]), "length" in query)
        if path == "/hang":
            STOP.wait(30)
            self.close_connection = True
            return None
        if path == "/trickle":
            return self.trickle()
        if path == "/badauth":
            return self.challenge('Bogus realm="nowhere"')
        if path.startswith("/record/"):
            return self.record(path[len("/record/"):])
        if path.startswith("/recorded/"):
            with RECORDS_LOCK:
                lines = RECORDS.get(path[len("/recorded/"):], [])
                return self.answer(200, "".join(line + "\n" for line in lines), content_type="text/plain")
        if path == "/headers":
            text = "Target: %s\n" % self.path
            text += "".join("%s: %s\n" % (k, v) for k, v in self.headers.items())
            return self.answer(200, text, content_type="text/plain")
        if path == "/cookie/set":
            return self.answer(302, "", [("Set-Cookie", "tessel=yes; Path=/"), ("Location", "/cookie/check")])
        if path == "/cookie/check":
            if "tessel=yes" in (self.headers.get("Cookie") or ""):
                return self.answer(200, "<cookie/>")
            return self.answer(403, "<no-cookie/>")
        return self.file(path, query, parts.query)

    def file(self, path, query, raw_query=""):
        root = os.path.realpath(self.server.root)
        full = os.path.realpath(os.path.join(root, urllib.parse.unquote(path).lstrip("/")))
        if raw_query and os.path.isfile(full + "?" + raw_query):
            full += "?" + raw_query
        if not full.startswith(root + os.sep) or not os.path.isfile(full):
            return self.answer(404, "<not-found/>")
        content_type = "text/html" if full.endswith(".html") else "text/xml"
        with open(full, "rb") as f:
            return self.answer(200, f.read(), content_type=query.get("type", [content_type])[0])

    def gzipbomb(self, size):
        packer = zlib.compressobj(1, zlib.DEFLATED, 31)
        block = b"x" * 65536
        body = b"".join(packer.compress(block[: min(len(block), size - sent)])
                        for sent in range(0, size, len(block))) + packer.flush()
        self.send_response(200)
        self.send_header("Content-Type", "text/xml")
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    # ---- proxy ----
    def proxy_ok(self):
        with RECORDS_LOCK:
            RECORDS.setdefault("proxy", []).append(self.path)
        if not self.server.proxy_auth:
            return True
        expected = "Basic " + base64.b64encode(
            ("%s:%s" % (self.server.user, self.server.password)).encode("utf-8")).decode("ascii")
        if self.headers.get("Proxy-Authorization") == expected:
            return True
        self.answer(407, "<proxy-authentication-required/>",
                    [("Proxy-Authenticate", 'Basic realm="%s"' % REALM)])
        return False

    def forward(self):
        if not self.proxy_ok():
            return
        parts = urllib.parse.urlsplit(self.path)
        request = parts.path or "/"
        if parts.query:
            request += "?" + parts.query
        if not (parts.hostname or "").startswith("127."):
            return self.route(request)
        headers = "".join("%s: %s\r\n" % (k, v) for k, v in self.headers.items()
                          if not k.lower().startswith("proxy-") and k.lower() != "connection")
        with socket.create_connection((parts.hostname, parts.port or 80), timeout=30) as upstream:
            upstream.sendall(("GET %s HTTP/1.1\r\n%sConnection: close\r\n\r\n"
                              % (request, headers)).encode("latin-1"))
            while True:
                data = upstream.recv(65536)
                if not data:
                    break
                self.wfile.write(data)
        self.close_connection = True

    def tunnel(self):
        if not self.proxy_ok():
            return
        host, _, port = self.path.rpartition(":")
        with socket.create_connection((host.strip("[]"), int(port)), timeout=30) as upstream:
            self.send_response(200, "Connection established")
            self.end_headers()
            client = self.connection
            while not STOP.is_set():
                if isinstance(client, ssl.SSLSocket) and client.pending():
                    ready = [client]
                else:
                    ready, _, _ = select.select([client, upstream], [], [], 0.5)
                for sock in ready:
                    data = sock.recv(65536)
                    if not data:
                        return
                    (upstream if sock is client else client).sendall(data)

    def huge(self, size, with_length):
        self.send_response(200)
        self.send_header("Content-Type", "text/xml")
        if with_length:
            self.send_header("Content-Length", str(size))
        else:
            self.send_header("Transfer-Encoding", "chunked")
        self.end_headers()
        block = b"x" * 65536
        sent = 0
        while sent < size:
            piece = block[: min(len(block), size - sent)]
            if with_length:
                self.wfile.write(piece)
            else:
                self.wfile.write(b"%x\r\n%s\r\n" % (len(piece), piece))
            sent += len(piece)
        if not with_length:
            self.wfile.write(b"0\r\n\r\n")

    def trickle(self):
        self.send_response(200)
        self.send_header("Content-Type", "text/xml")
        self.send_header("Content-Length", "100")
        self.end_headers()
        self.wfile.flush()
        for _ in range(100):
            if STOP.wait(1):
                break
            self.wfile.write(b"x")
            self.wfile.flush()
        self.close_connection = True

    def record(self, key):
        value = self.headers.get("Authorization")
        with RECORDS_LOCK:
            RECORDS.setdefault(key, []).append(value or "-")
        if not value:
            return self.challenge('Basic realm="%s"' % REALM)
        return self.answer(200, "<recorded/>")

    # ---- authentication ----
    def basic_ok(self):
        expected = "Basic " + base64.b64encode(
            ("%s:%s" % (self.server.user, self.server.password)).encode("utf-8")).decode("ascii")
        if self.headers.get("Authorization") == expected:
            return True
        self.challenge('Basic realm="%s"' % REALM)
        return False

    def digest_ok(self):
        header = self.headers.get("Authorization") or ""
        if header.startswith("Digest "):
            p = parse_auth_params(header[len("Digest "):])
            if (p.get("username") == self.server.user and p.get("realm") == REALM
                    and p.get("nonce") in NONCES and p.get("uri") == self.path
                    and p.get("qop") == "auth"):
                ha1 = md5("%s:%s:%s" % (self.server.user, REALM, self.server.password))
                ha2 = md5("GET:%s" % p["uri"])
                expected = md5("%s:%s:%s:%s:auth:%s" % (ha1, p["nonce"], p.get("nc", ""),
                                                       p.get("cnonce", ""), ha2))
                if p.get("response") == expected:
                    return True
        nonce = secrets.token_hex(16)
        NONCES.add(nonce)
        self.challenge('Digest realm="%s", qop="auth", algorithm=MD5, nonce="%s", opaque="%s"'
                       % (REALM, nonce, secrets.token_hex(8)))
        return False


def compress(body, encoding):
    if encoding == "gzip":
        packer = zlib.compressobj(6, zlib.DEFLATED, 31)
    elif encoding == "deflate":
        packer = zlib.compressobj(6, zlib.DEFLATED, 15)
    else:
        packer = zlib.compressobj(6, zlib.DEFLATED, -15)
    return packer.compress(body) + packer.flush()


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def handle_error(self, request, client_address):
        pass


def watch_stdin():
    try:
        while sys.stdin.buffer.read(4096):
            pass
    finally:
        os._exit(0)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--user", default="alice")
    parser.add_argument("--password", default="s3cret")
    parser.add_argument("--proxy-auth", action="store_true")
    args = parser.parse_args()

    server = Server((args.host, 0), Handler)
    server.root = args.root
    server.user = args.user
    server.password = args.password
    server.proxy_auth = args.proxy_auth
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        # The handshake happens in the request's own thread, so a client that
        # never completes it cannot hold up the others.
        server.socket = context.wrap_socket(server.socket, server_side=True,
                                            do_handshake_on_connect=False)
    print(server.server_address[1], flush=True)
    threading.Thread(target=watch_stdin, daemon=True).start()
    try:
        server.serve_forever(poll_interval=0.1)
    finally:
        STOP.set()


if __name__ == "__main__":
    main()
