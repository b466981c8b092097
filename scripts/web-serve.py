#!/usr/bin/env python3
"""Serves the browser build (build/web) on 127.0.0.1 for trying it out: scripts/web --serve [PORT].

Sends the cross-origin isolation headers (COOP/COEP) a threaded build needs for SharedArrayBuffer,
the WebAssembly type browsers want for streaming compilation, and the files scripts/web compressed
beside each one (NAME.br, NAME.gz) to a browser that accepts them, as any web server can be set up to
(README: "Serving the page"). The page's files keep their names from build to build, so a browser
must ask again each time (no-cache) and gets "304 Not Modified" while they are unchanged; a request
that names its version (?v=...) may be kept for good (immutable).
"""

import argparse
import email.utils
import functools
import http.server
import os
import sys
import urllib.parse

# Preferred first: brotli is about a fifth smaller than gzip on the program and the data.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted_encodings(header):
    """The content codings an Accept-Encoding header allows (q=0 refuses one)."""
    accepted = set()
    for part in (header or "").split(","):
        fields = [f.strip() for f in part.split(";")]
        name = fields[0].lower()
        if not name:
            continue
        refused = any(f.replace(" ", "") in ("q=0", "q=0.0", "q=0.00", "q=0.000") for f in fields[1:])
        if not refused:
            accepted.add(name)
    return accepted


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
    }

    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cross-Origin-Resource-Policy", "same-origin")
        query = urllib.parse.urlsplit(self.path).query
        versioned = any(k == "v" for k, _ in urllib.parse.parse_qsl(query, keep_blank_values=True))
        self.send_header("Cache-Control", "public, max-age=31536000, immutable" if versioned else "no-cache")
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            return super().send_head()
        accepted = accepted_encodings(self.headers.get("Accept-Encoding"))
        for coding, suffix in ENCODINGS:
            encoded = path + suffix
            # A compressed copy older than its file is left over from an earlier build: not sent.
            if coding in accepted and os.path.isfile(encoded) and os.path.getmtime(encoded) >= os.path.getmtime(path):
                return self.send_file(path, encoded, coding)
        return self.send_file(path, path, None)

    def send_file(self, path, source, coding):
        """Headers for `path`'s content, read from `source` (its compressed copy under `coding`)."""
        try:
            f = open(source, "rb")
        except OSError:
            self.send_error(404, "File not found")
            return None
        try:
            stat = os.fstat(f.fileno())
            modified = int(os.path.getmtime(path))
            etag = f'"{int(stat.st_mtime_ns):x}-{stat.st_size:x}{"-" + coding if coding else ""}"'
            if self.not_modified(etag, modified):
                f.close()
                self.send_response(304)
                self.send_header("ETag", etag)
                self.send_header("Vary", "Accept-Encoding")
                self.end_headers()
                return None
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            if coding:
                self.send_header("Content-Encoding", coding)
            self.send_header("Vary", "Accept-Encoding")
            self.send_header("Content-Length", str(stat.st_size))
            self.send_header("Last-Modified", self.date_time_string(modified))
            self.send_header("ETag", etag)
            self.end_headers()
            return f
        except Exception:
            f.close()
            raise

    def not_modified(self, etag, modified):
        match = self.headers.get("If-None-Match")
        if match is not None:
            return etag in [m.strip() for m in match.split(",")] or match.strip() == "*"
        since = self.headers.get("If-Modified-Since")
        if since:
            try:
                when = email.utils.parsedate_to_datetime(since)
            except (TypeError, ValueError, IndexError, OverflowError):
                return False
            return when is not None and when.timestamp() >= modified
        return False


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("folder")
    args = parser.parse_args()
    handler = functools.partial(Handler, directory=args.folder)
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    except OSError as error:
        sys.exit(f"web-serve: cannot listen on 127.0.0.1:{args.port}: {error.strerror}")
    print(f"web: serving {args.folder} on http://127.0.0.1:{args.port}/ (Ctrl-C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
