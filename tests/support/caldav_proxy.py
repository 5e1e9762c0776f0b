#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A loopback HTTP proxy in front of a CalDAV server, for tests of slow and failing servers.

    caldav_proxy.py <listen port> <server port> <control file>

Every request is passed on to the server on 127.0.0.1 unless the control file (JSON, read
anew for each request) says otherwise:

    {"delay": 0.1}                       every request waits that many seconds first
    {"after": 3, "status": 401}          once 3 PUT requests have passed, PUTs get 401
    {"after": 0, "hang": true}           ... or get no answer at all (the connection stays open)
    {"methods": ["PUT", "PROPFIND"]}     which methods "after", "status" and "hang" count and hit
                                         (default: PUT)

It prints "ready" on stdout once it listens and counts the PUTs it passed in
<control file>.puts.
"""
import http.client
import http.server
import json
import socketserver
import sys
import threading
import time

listen_port, server_port, control = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
lock = threading.Lock()
counted = 0
passed_puts = 0


def settings():
    try:
        with open(control) as f:
            return json.load(f)
    except (OSError, ValueError):
        return {}


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def handle_one(self):
        global counted, passed_puts
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else b""
        rule = settings()
        if rule.get("delay"):
            time.sleep(float(rule["delay"]))
        hit = self.command in rule.get("methods", ["PUT"])
        with lock:
            failing = hit and counted >= int(rule.get("after", 0))
            if hit and not failing:
                counted += 1
        if failing and rule.get("hang"):
            while True:
                time.sleep(3600)
        if failing and rule.get("status"):
            status = int(rule["status"])
            text = {401: "Unauthorized", 403: "Forbidden",
                    507: "Insufficient Storage"}.get(status, "Failed")
            data = text.encode()
            self.send_response(status, text)
            if status == 401:
                self.send_header("WWW-Authenticate", 'Basic realm="test"')
            self.send_header("Content-Type", "text/plain")
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)
            return
        upstream = http.client.HTTPConnection("127.0.0.1", server_port, timeout=60)
        headers = {k: v for k, v in self.headers.items()
                   if k.lower() not in ("connection", "keep-alive", "content-length")}
        try:
            upstream.request(self.command, self.path, body=body, headers=headers)
            answer = upstream.getresponse()
            data = answer.read()
        except OSError:
            self.send_error(502)
            return
        finally:
            upstream.close()
        if self.command == "PUT" and answer.status < 300:
            with lock:
                passed_puts += 1
                with open(control + ".puts", "w") as f:
                    f.write(str(passed_puts))
        self.send_response(answer.status, answer.reason)
        for k, v in answer.getheaders():
            if k.lower() not in ("connection", "keep-alive", "content-length",
                                 "transfer-encoding"):
                self.send_header(k, v)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(data)

    do_GET = do_PUT = do_DELETE = do_POST = do_OPTIONS = do_HEAD = handle_one
    do_PROPFIND = do_PROPPATCH = do_REPORT = do_MKCALENDAR = do_MKCOL = handle_one
    do_MOVE = do_COPY = do_LOCK = do_UNLOCK = handle_one


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


server = Server(("127.0.0.1", listen_port), Handler)
print("ready", flush=True)
server.serve_forever()
