#!/usr/bin/python3
"""Serves the browser build's folder: serve.py FOLDER HOST PORT. Prints the address once it listens."""
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream",
                      ".svg": "image/svg+xml", ".html": "text/html; charset=utf-8", ".json": "application/json"}

    def end_headers(self):
        # The page itself is always asked again; its files may be kept (a new build changes the page too).
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, fmt, *args):
        pass


def main():
    folder, host, port = sys.argv[1], sys.argv[2], int(sys.argv[3])
    server = http.server.ThreadingHTTPServer((host, port), functools.partial(Handler, directory=folder))
    shown = f"[{host}]" if ":" in host else host
    print(f"Station Dash is served on http://{shown}:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
