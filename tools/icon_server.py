#!/usr/bin/env python3
"""The development icon server: the list of promoted apps, their pictures and a hit counter.

Serves, on 127.0.0.1 by default:
  /list.json          the list in the game's wire format (a JSON array of flat objects)
  /icons/NAME.png     the pictures (tools/icon_server/icons/)
  /hit/ID             a tap on app ID: counted, answered with an empty 200
  /stats              what was asked so far, as JSON: {"list": n, "pictures": {path: n}, "hits": {id: n}}
  /mode?set=MODE      switches the answers to the list and the pictures (also --mode at start):
                        ok       normal answers
                        404      every list and picture request is answered "404 Not Found"
                        slow     answers come after --delay seconds
                        garbage  the list is not JSON and the pictures are not pictures
                        bad-pictures  the list is fine, the pictures are not pictures
                        big-pictures  the list is fine, the pictures are 4096 px PNGs of over 1 MB
                        svg-pictures  the pictures are tiny SVGs declaring 23000 x 23000 pixels
                        huge-pictures the pictures are small PNGs declaring 15000 x 15000 pixels
                        many-records  the list holds 1000 records
                        silent   requests are read and never answered

The records come from tools/icon_server/apps.json (or --apps FILE): id, bundle_id, picture (a file name
in icons/ without ".png"), active. The list's links point at this server's own address. To serve the same
files from any static web host instead, write the list for that host's address and copy the folder:
  tools/icon_server.py --write-list https://cdn.example.org/kitchen/ > tools/icon_server/list.json
and put list.json, icons/ and hit/ there (the hits then show in the host's access log).

Port 0 (the default) takes a free port. The first line on stdout is the list's address; --port-file FILE
also writes the port there. Python's standard library only.
"""
import argparse
import json
import os
import socket
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlparse

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "icon_server")
MODES = ("ok", "404", "slow", "garbage", "bad-pictures", "big-pictures", "svg-pictures", "huge-pictures",
         "many-records", "silent")
# What a hostile host sends: a few bytes that would make a decoder allocate gigabytes.
SVG_PICTURE = (b'<svg xmlns="http://www.w3.org/2000/svg" width="23000" height="23000">'
               b'<rect width="23000" height="23000"/></svg>')
MANY_RECORDS = 1000


def big_png():
    """A PNG header of 4096x4096 pixels followed by more than a megabyte: too large on both counts."""
    header = b"\x89PNG\r\n\x1a\n" + b"\x00\x00\x00\rIHDR" + (4096).to_bytes(4, "big") * 2
    return header + b"\x00" * (1024 * 1024 + 64)


def huge_png():
    """A small file whose header declares 15000x15000 pixels."""
    return b"\x89PNG\r\n\x1a\n" + b"\x00\x00\x00\rIHDR" + (15000).to_bytes(4, "big") * 2 + b"\x08\x06\x00\x00\x00" + b"\x00" * 64
WIRE_KEYS = ("id", "bundle_id", "image_url", "active", "image_link", "hit_link")


def load_apps(path):
    with open(path, encoding="utf-8") as f:
        apps = json.load(f)
    for app in apps:
        for key in ("id", "bundle_id", "picture", "active"):
            if key not in app:
                raise SystemExit(f"{path}: an app without \"{key}\": {app}")
    return apps


def wire_list(apps, base):
    """The list in the wire format: flat objects, no "}" inside a value, links under `base`."""
    records = []
    for app in apps:
        picture = f"{base}icons/{app['picture']}.png"
        record = {
            "id": app["id"],
            "bundle_id": app["bundle_id"],
            "image_url": picture,
            "active": app["active"],
            "image_link": app.get("image_link", picture),
            "hit_link": app.get("hit_link", f"{base}hit/{app['id']}"),
        }
        for key in WIRE_KEYS:
            if "}" in str(record[key]):
                raise SystemExit(f"app {app['id']}: \"}}\" in {key} breaks the wire format")
        records.append(record)
    return "[" + ",\n".join(json.dumps(r, separators=(", ", ": ")) for r in records) + "]\n"


class State:
    def __init__(self, apps, mode, delay):
        self.apps = apps
        self.mode = mode
        self.delay = delay
        self.lock = threading.Lock()
        self.list_requests = 0
        self.pictures = {}
        self.hits = {}
        self.stop = threading.Event()


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "LittleKitchenIcons/1"

    def setup(self):
        super().setup()
        # Headers and body go out as separate writes: without this a reused connection waits for the
        # client's delayed acknowledgement between them, which a fast-forwarded headless game sees as seconds.
        self.request.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)

    def log_message(self, fmt, *args):  # quiet: tests read /stats, not the log
        pass

    def answer(self, status, body=b"", content_type="text/plain; charset=utf-8"):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        state = self.server.state
        url = urlparse(self.path)
        path = url.path
        if path == "/stats":
            with state.lock:
                body = {"list": state.list_requests, "pictures": state.pictures, "hits": state.hits,
                        "mode": state.mode}
            return self.answer(200, json.dumps(body).encode(), "application/json")
        if path == "/mode":
            mode = parse_qs(url.query).get("set", [""])[0]
            if mode not in MODES:
                return self.answer(400, f"modes: {', '.join(MODES)}\n".encode())
            with state.lock:
                state.mode = mode
            return self.answer(200, f"{mode}\n".encode())
        if path.startswith("/hit/"):
            with state.lock:
                key = path[len("/hit/"):]
                state.hits[key] = state.hits.get(key, 0) + 1
            return self.answer(200)
        is_list = path == "/list.json"
        is_picture = path.startswith("/icons/") and path.endswith(".png") and "/" not in path[len("/icons/"):]
        if not (is_list or is_picture):
            return self.answer(404, b"not here\n")
        with state.lock:
            if is_list:
                state.list_requests += 1
            else:
                state.pictures[path] = state.pictures.get(path, 0) + 1
            mode = state.mode
        if mode == "silent":
            state.stop.wait()  # until the server stops; the client's own timeout ends the request
            self.close_connection = True
            return
        if mode == "slow":
            time.sleep(state.delay)
        if mode == "404":
            return self.answer(404, b"not found\n")
        if is_list:
            if mode == "garbage":
                return self.answer(200, b"<html>this is not the list}</html>", "text/html")
            host = self.headers.get("Host", f"127.0.0.1:{self.server.server_port}")
            base = f"http://{host}/"
            apps = state.apps
            if mode == "many-records":
                apps = [dict(state.apps[i % len(state.apps)], id=i % 5 + 1) for i in range(MANY_RECORDS)]
            return self.answer(200, wire_list(apps, base).encode(), "application/json")
        if mode in ("garbage", "bad-pictures"):
            return self.answer(200, b"GIF? no: not a picture at all", "image/png")
        if mode == "big-pictures":
            return self.answer(200, big_png(), "image/png")
        if mode == "svg-pictures":
            return self.answer(200, SVG_PICTURE, "image/png")
        if mode == "huge-pictures":
            return self.answer(200, huge_png(), "image/png")
        file = os.path.join(DATA, "icons", os.path.basename(path))
        if not os.path.isfile(file):
            return self.answer(404, b"no such picture\n")
        with open(file, "rb") as f:
            return self.answer(200, f.read(), "image/png")


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("--host", default="127.0.0.1")
    p.add_argument("--port", type=int, default=0, help="0: a free port (the default)")
    p.add_argument("--port-file", help="write the port number to this file once listening")
    p.add_argument("--apps", default=os.path.join(DATA, "apps.json"), help="the records to serve")
    p.add_argument("--mode", choices=MODES, default="ok")
    p.add_argument("--delay", type=float, default=3.0, help="seconds of the slow mode")
    p.add_argument("--write-list", metavar="BASE", help="print the list for a static host at BASE and exit")
    args = p.parse_args()

    apps = load_apps(args.apps)
    if args.write_list is not None:
        base = args.write_list if args.write_list.endswith("/") else args.write_list + "/"
        sys.stdout.write(wire_list(apps, base))
        return

    server = ThreadingHTTPServer((args.host, args.port), Handler)
    server.daemon_threads = True
    server.state = State(apps, args.mode, args.delay)
    port = server.server_address[1]
    print(f"http://{args.host}:{port}/list.json", flush=True)
    if args.port_file:
        tmp = args.port_file + ".tmp"
        with open(tmp, "w") as f:
            f.write(f"{port}\n")
        os.replace(tmp, args.port_file)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.state.stop.set()
        server.server_close()


if __name__ == "__main__":
    main()
