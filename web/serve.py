#!/usr/bin/env python3
"""Serves the browser build (build/web/) on 127.0.0.1 and prints its address.

--icon-server URL forwards /apps/... to the promoted apps' server (tools/icon_server.py) and rewrites
that server's address in what it answers, so the page asks its own origin, as a production host serving
both would be asked."""
import argparse
import http.server
import socketserver
import sys
import urllib.error
import urllib.request
from urllib.parse import urlsplit

TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream",
         ".webmanifest": "application/manifest+json", ".svg": "image/svg+xml", ".json": "application/json"}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--dir", required=True)
    ap.add_argument("--port", type=int, default=0)
    ap.add_argument("--icon-server", default="")
    args = ap.parse_args()
    upstream = args.icon_server.rstrip("/")
    up_origin = ""
    if upstream:
        u = urlsplit(upstream)
        up_origin = f"{u.scheme}://{u.netloc}"

    class Handler(http.server.SimpleHTTPRequestHandler):
        extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

        def __init__(self, *a, **kw):
            super().__init__(*a, directory=args.dir, **kw)

        def log_message(self, *a):
            pass

        def end_headers(self):
            # Every visit checks for a newer build; the service worker serves it offline.
            self.send_header("Cache-Control", "no-cache")
            super().end_headers()

        def do_GET(self):
            if up_origin and self.path.startswith("/apps/"):
                return self.forward(up_origin + self.path[len("/apps"):])
            return super().do_GET()

        def forward(self, url):
            try:
                with urllib.request.urlopen(url, timeout=10) as r:
                    status, body, ctype = r.status, r.read(), r.headers.get("Content-Type", "")
            except urllib.error.HTTPError as e:
                status, body, ctype = e.code, e.read(), e.headers.get("Content-Type", "")
            except (urllib.error.URLError, OSError):
                self.send_error(502)
                return
            if ctype.startswith("application/json") or ctype.startswith("text/"):
                mine = f"http://{self.headers.get('Host', '127.0.0.1')}/apps"
                body = body.replace(up_origin.encode(), mine.encode())
            self.send_response(status)
            self.send_header("Content-Type", ctype or "application/octet-stream")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

    class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
        daemon_threads = True
        allow_reuse_address = True

    with Server(("127.0.0.1", args.port), Handler) as httpd:
        print(f"http://127.0.0.1:{httpd.server_address[1]}/", flush=True)
        try:
            httpd.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
