#!/usr/bin/python3
"""Loopback web server of the http tests.

Prints "<http port> <https port>" on one line once both listen (the https one
only when a certificate and key are given, else 0) and serves until its
standard input closes.

  /status/<n>     answers status n with the body "status <n>"
  /json           a JSON object
  /echo           answers with a JSON object describing the request
  /big/<n>        n bytes of "b"
  /redirect       302 to /json
  /moved/<n>/<p>  status n to /<p>
  /loop           302 to itself
  /hang           reads the request and never answers
"""
import json
import ssl
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def reply(self, status, body, content_type="text/plain; charset=utf-8", extra=None):
        data = body if isinstance(body, bytes) else body.encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(data)))
        for name, value in (extra or []):
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(data)

    def answer(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else b""
        path = self.path
        if path.startswith("/status/"):
            code = int(path.split("/")[2])
            self.reply(code, "status %d" % code)
        elif path == "/json":
            self.reply(200, json.dumps({"a": 1, "list": [1, 2], "text": "中文"}), "application/json",
                       [("X-Twice", "one"), ("X-Twice", "two")])
        elif path == "/echo":
            self.reply(200, json.dumps({
                "method": self.command,
                "body": body.decode("utf-8", "replace"),
                "contentType": self.headers.get("Content-Type"),
                "accept": self.headers.get("Accept"),
                "test": self.headers.get("X-Test"),
            }), "application/json")
        elif path.startswith("/big/"):
            self.reply(200, b"b" * int(path.split("/")[2]), "application/octet-stream")
        elif path == "/redirect":
            self.reply(302, "moved", extra=[("Location", "/json")])
        elif path.startswith("/moved/"):
            _, _, code, target = path.split("/", 3)
            self.reply(int(code), "moved", extra=[("Location", "/" + target)])
        elif path == "/loop":
            self.reply(302, "again", extra=[("Location", "/loop")])
        elif path == "/hang":
            time.sleep(60)
        else:
            self.reply(404, "not found")

    do_GET = answer
    do_POST = answer
    do_PUT = answer
    do_DELETE = answer


def serve(server):
    threading.Thread(target=server.serve_forever, daemon=True).start()


def main():
    plain = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    plain.daemon_threads = True
    serve(plain)
    secure_port = 0
    if len(sys.argv) == 3:
        secure = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        secure.daemon_threads = True
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(sys.argv[1], sys.argv[2])
        secure.socket = context.wrap_socket(secure.socket, server_side=True)
        secure_port = secure.server_address[1]
        serve(secure)
    print(plain.server_address[1], secure_port, flush=True)
    sys.stdin.read()


main()
