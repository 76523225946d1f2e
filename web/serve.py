"""Serves a folder on 127.0.0.1 only, with the types a WebAssembly page and an installable app
need, and no caching (the page's service worker keeps what it needs itself)."""

import functools
import http.server
import threading
import time


class _Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".html": "text/html; charset=utf-8",
        ".webmanifest": "application/manifest+json",
        ".png": "image/png",
        ".ico": "image/x-icon",
    }

    def translate_path(self, path):
        # The folder is read at each request, so that a test can put another build in its place.
        self.directory = self.server.folder
        return super().translate_path(path)

    def do_GET(self):
        name = self.path.split("?")[0].rsplit("/", 1)[-1]
        with self.server.counting:
            self.server.requests[name] = self.server.requests.get(name, 0) + 1
        # Tests hold some files back to see the page before they arrive.
        delay = self.server.delays.get(name)
        if delay:
            time.sleep(delay)
        super().do_GET()

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, format, *args):
        if self.server.log:
            self.server.log.write("%s - %s\n" % (self.address_string(), format % args))
            self.server.log.flush()


class PageServer:
    """`with PageServer(folder) as server: server.url` — the folder at a free port of 127.0.0.1,
    or at `port` when given. `delays` maps file names to seconds to wait before sending them;
    `folder` may be changed while it serves (a new build on the same address); `requests()`
    counts what was asked for."""

    def __init__(self, folder, port=0, log=None):
        handler = functools.partial(_Handler, directory=str(folder))
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
        self.httpd.daemon_threads = True
        self.httpd.folder = str(folder)
        self.httpd.log = log
        self.httpd.delays = {}
        self.httpd.requests = {}
        self.httpd.counting = threading.Lock()
        self.port = self.httpd.server_address[1]
        self.url = f"http://127.0.0.1:{self.port}/"
        self._thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self._thread.start()

    @property
    def delays(self):
        return self.httpd.delays

    def requests(self):
        """How often each file (by name) has been asked for so far."""
        with self.httpd.counting:
            return dict(self.httpd.requests)

    @property
    def folder(self):
        return self.httpd.folder

    @folder.setter
    def folder(self, folder):
        self.httpd.folder = str(folder)

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def main():
    import argparse
    import sys

    parser = argparse.ArgumentParser(description="Serves the game's page on this machine only (127.0.0.1).")
    parser.add_argument("folder", help="the page folder (build/web/page)")
    parser.add_argument("--port", type=int, default=8080, help="the port (default 8080; 0 picks a free one)")
    args = parser.parse_args()
    if not 0 <= args.port <= 65535:
        print(f"serve: --port must be between 0 and 65535, not {args.port}", file=sys.stderr)
        return 2
    try:
        server = PageServer(args.folder, args.port)
    except OSError as e:
        print(f"serve: cannot listen on 127.0.0.1:{args.port} ({e.strerror}); pick another with --port N",
              file=sys.stderr)
        return 1
    print(f"Open {server.url} in a browser (this machine only). Ctrl+C stops the server.", flush=True)
    try:
        server._thread.join()
    except KeyboardInterrupt:
        pass
    finally:
        server.close()
    return 0


if __name__ == "__main__":
    raise SystemExit(main())
