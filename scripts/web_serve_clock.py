"""scripts/web-serve.py with its clock moved, for scripts/web-test: the Date header of every answer is
the time now plus the seconds the file --clock-file holds (none or no file: the time now), read at
each request. The page takes its trusted time from that header, so the test moves the game's clock
forward without touching the machine's.

Usage: web_serve_clock.py --clock-file PATH [web-serve.py's arguments]
"""

import email.utils
import http.server
import importlib.util
import os
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the checkout for the server it loads


def offset(path):
    try:
        with open(path) as f:
            return float(f.read().strip() or 0)
    except (OSError, ValueError):
        return 0.0


def main():
    args = sys.argv[1:]
    if len(args) < 2 or args[0] != "--clock-file":
        sys.exit(__doc__.strip().splitlines()[-1])
    clock_file, rest = args[1], args[2:]

    def date_time_string(self, timestamp=None):
        # Last-Modified passes the file's own time and keeps it; only "now" moves.
        if timestamp is None:
            timestamp = time.time() + offset(clock_file)
        return email.utils.formatdate(timestamp, usegmt=True)

    http.server.BaseHTTPRequestHandler.date_time_string = date_time_string
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "web-serve.py")
    spec = importlib.util.spec_from_file_location("web_serve", path)
    server = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(server)
    sys.argv = [path] + rest
    server.main()


if __name__ == "__main__":
    main()
