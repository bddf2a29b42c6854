#!/usr/bin/env python3
"""The local web server of the network tests.

Serves the files below --root and the scripted replies of --script (a JSON
file read again on every request, so a test can add replies while the server
runs) on free ports of 127.0.0.1: plain HTTP, HTTPS with --cert/--key, and
HTTPS with a second certificate (--other-cert/--other-key). Every request is
appended to --log as one line: scheme, method, and the path, the headers and
the body in hexadecimal, separated by tabs. When the ports are open their numbers are
written to --ports as "http https other" and the server runs until killed.

A scripted reply (the key is the request path, query included; a key ending
in "*" answers every path that begins with the rest of it, when no key
matches the path exactly):
  status    HTTP status (200)
  body      text of the reply, or body_file: a file below --root
  headers   extra headers {name: value}
  delay     seconds to wait before replying
  cut       send the announced length but only this many bytes, then close
  size      with fill: a body of this many bytes of fill, streamed
  redirect  a Location to send (status 302 unless given)
  reset     close the connection at once, without a reply (a TCP reset)
  by_type   the broker: {message type: reply} chosen by the <MessageType>
            of the posted envelope; 400 for a type it does not hold
"""

import argparse
import http.server
import json
import os
import re
import socket
import struct
import ssl
import sys
import threading
import time

ARGS = None
LOG_LOCK = threading.Lock()


def load_script():
    try:
        with open(ARGS.script, "r", encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError):
        return {}


def prefix_reply(script, path):
    """The reply of the longest key ending in "*" that begins the path."""
    best = None
    for key, value in script.items():
        if key.endswith("*") and path.startswith(key[:-1]):
            if best is None or len(key) > len(best[0]):
                best = (key, value)
    return best[1] if best else None


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):  # quiet: the request log says it all
        pass

    def record(self, body):
        headers = "".join(k + ": " + v + "\r\n" for k, v in self.headers.items())
        fields = [self.server.scheme, self.command, self.path.encode("latin-1").hex(),
                  headers.encode("latin-1").hex(), body.hex()]
        with LOG_LOCK:
            with open(ARGS.log, "a", encoding="utf-8") as f:
                f.write("\t".join(fields) + "\n")

    def do_GET(self):
        self.record(b"")
        self.reply(b"")

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0") or "0")
        body = self.rfile.read(length) if length > 0 else b""
        self.record(body)
        self.reply(body)

    def reply(self, request_body):
        script = load_script()
        script_reply = script.get(self.path)
        if script_reply is None:
            script_reply = prefix_reply(script, self.path)
        if script_reply is None:
            self.serve_file()
            return
        if "by_type" in script_reply:
            m = re.search(rb"<MessageType>(\d+)</MessageType>", request_body)
            kind = m.group(1).decode() if m else ""
            script_reply = script_reply["by_type"].get(kind, {"status": 400})
        if script_reply.get("reset"):
            # Linger 0: the close sends a reset instead of an orderly end.
            self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER,
                                       struct.pack("ii", 1, 0))
            self.close_connection = True
            self.connection.close()
            return
        time.sleep(float(script_reply.get("delay", 0)))
        status = int(script_reply.get("status", 302 if "redirect" in script_reply else 200))
        if "body_file" in script_reply:
            with open(os.path.join(ARGS.root, script_reply["body_file"]), "rb") as f:
                body = f.read()
        else:
            body = script_reply.get("body", "").encode("latin-1")
        size = int(script_reply.get("size", len(body)))
        self.send_response(status)
        for name, value in script_reply.get("headers", {}).items():
            self.send_header(name, value)
        if "redirect" in script_reply:
            self.send_header("Location", script_reply["redirect"])
        self.send_header("Content-Length", str(size))
        self.end_headers()
        if "fill" in script_reply:
            chunk = script_reply["fill"].encode("latin-1") * 4096
            sent = 0
            try:
                while sent < size:
                    part = chunk[: min(len(chunk), size - sent)]
                    self.wfile.write(part)
                    sent += len(part)
            except OSError:
                pass
        elif "cut" in script_reply:
            self.wfile.write(body[: int(script_reply["cut"])])
            self.wfile.flush()
            self.close_connection = True
        else:
            self.wfile.write(body)

    def serve_file(self):
        path = self.path.split("?", 1)[0].lstrip("/")
        full = os.path.realpath(os.path.join(ARGS.root, path))
        root = os.path.realpath(ARGS.root)
        if not full.startswith(root + os.sep) or not os.path.isfile(full):
            self.send_response(404)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        with open(full, "rb") as f:
            body = f.read()
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, scheme, cert=None, key=None):
        super().__init__(("127.0.0.1", 0), Handler)
        self.scheme = scheme
        if cert:
            ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
            ctx.load_cert_chain(cert, key)
            self.socket = ctx.wrap_socket(self.socket, server_side=True)

    def handle_error(self, request, client_address):
        pass  # refused handshakes and closed connections are what tests want


def main():
    global ARGS
    p = argparse.ArgumentParser()
    for name in ("--root", "--script", "--log", "--ports"):
        p.add_argument(name, required=True)
    for name in ("--cert", "--key", "--other-cert", "--other-key"):
        p.add_argument(name)
    ARGS = p.parse_args()
    servers = [Server("http")]
    if ARGS.cert:
        servers.append(Server("https", ARGS.cert, ARGS.key))
    if ARGS.other_cert:
        servers.append(Server("https", ARGS.other_cert, ARGS.other_key))
    for s in servers:
        threading.Thread(target=s.serve_forever, daemon=True).start()
    ports = " ".join(str(s.server_address[1]) for s in servers)
    tmp = ARGS.ports + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(ports + "\n")
    os.rename(tmp, ARGS.ports)
    # Ends when the fixture closes our stdin or kills us.
    try:
        sys.stdin.read()
    except (OSError, KeyboardInterrupt):
        pass


if __name__ == "__main__":
    main()
