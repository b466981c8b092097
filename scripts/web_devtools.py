"""What scripts/web-test and scripts/web-bench share: the page's server on a free loopback port, Debian's
chromium headless, and the DevTools protocol over one page's WebSocket (python3-websocket).

Not a program: the two scripts import it from their own folder.
"""

import json
import os
import shutil
import signal
import socket
import subprocess
import sys
import time
import urllib.request

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PAGE_FILES = ("index.html", "cascade.js", "cascade.wasm", "cascade.data")


class Failure(Exception):
    pass


def excerpt(lines, count):
    """The console lines' first lines, shortened: the verbose log also prints whole level files."""
    kept = [line.splitlines()[0][:160] for line in lines if line and not line.startswith((" ", "<"))]
    return "\n  ".join(kept[:count])


def missing(chromium, web):
    """Why the page cannot be run here (no chromium, no websocket module, no build), or None."""
    if not os.access(chromium, os.X_OK):
        return f"no chromium at {chromium} (Debian package chromium)"
    try:
        import websocket  # noqa: F401
    except ImportError:
        return f"{sys.executable} has no websocket module (Debian package python3-websocket)"
    for name in PAGE_FILES:
        if not os.path.isfile(os.path.join(web, name)):
            return f"{web}/{name} is missing (scripts/web builds it)"
    return None


def default_chromium():
    return shutil.which("chromium") or "/usr/bin/chromium"


# --- The DevTools protocol over one page's WebSocket ---------------------------------------------------

class Page:
    def __init__(self, url, deadline):
        import websocket  # python3-websocket
        self.deadline = deadline
        self.ws = websocket.create_connection(url, timeout=5, suppress_origin=True)
        self.next_id = 0
        self.console = []  # every console line and uncaught error, in order
        # The same with where each came from and its level: ("console", "warning", text) for
        # console.warn, ("log", "error", text) for the browser's own log (with the Log domain on),
        # ("exception", "error", text) for an uncaught error.
        self.messages = []

    def remaining(self):
        left = self.deadline - time.monotonic()
        if left <= 0:
            raise Failure("the overall deadline passed")
        return left

    def pump(self, wait):
        """Reads one message within `wait` seconds; returns it or None."""
        import websocket
        self.ws.settimeout(max(0.01, min(wait, self.remaining())))
        try:
            message = json.loads(self.ws.recv())
        except websocket.WebSocketTimeoutException:
            return None
        method = message.get("method")
        if method == "Runtime.consoleAPICalled":
            args = message["params"].get("args", [])
            self.console.append(" ".join(str(a.get("value", a.get("description", ""))) for a in args))
            self.messages.append(("console", message["params"].get("type", "log"), self.console[-1]))
        elif method == "Runtime.exceptionThrown":
            details = message["params"]["exceptionDetails"]
            text = details.get("exception", {}).get("description") or details.get("text", "")
            self.console.append("uncaught: " + text)
            self.messages.append(("exception", "error", text))
        elif method == "Log.entryAdded":
            entry = message["params"]["entry"]
            self.messages.append(("log", entry.get("level", "info"), entry.get("text", "") +
                                  (f" ({entry['url']})" if entry.get("url") else "")))
        return message

    def call(self, method, **params):
        self.next_id += 1
        ident = self.next_id
        self.ws.send(json.dumps({"id": ident, "method": method, "params": params}))
        while True:
            message = self.pump(self.remaining())
            if message and message.get("id") == ident:
                if "error" in message:
                    raise Failure(f"{method}: {message['error'].get('message')}")
                return message.get("result", {})

    def wait_for(self, what, predicate, seconds):
        """Reads events until predicate() holds; fails naming `what` after `seconds`."""
        end = min(self.deadline, time.monotonic() + seconds)
        while True:
            result = predicate()
            if result:
                return result
            for line in self.console:
                if line.startswith("uncaught:") or "the game stopped" in line.lower():
                    raise Failure(f"while waiting for {what}, the page failed: {line}")
            if time.monotonic() >= end:
                raise Failure(f"no {what} within {seconds} s; the console's last lines:\n  " +
                              excerpt(self.console[-15:], 15))
            self.pump(0.1)

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True)
        return result.get("result", {}).get("value")


# --- The server and the browser ---------------------------------------------------------------------

def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_port(port, process, deadline, what):
    while time.monotonic() < deadline:
        if process.poll() is not None:
            raise Failure(f"{what} exited with status {process.returncode} before listening")
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=0.5):
                return
        except OSError:
            time.sleep(0.1)
    raise Failure(f"{what} did not listen on 127.0.0.1:{port}")


def serve(web, deadline, children, clock_file=None):
    """Serves `web` (scripts/web-serve.py) on a free loopback port; returns the port. With `clock_file`,
    the Date header of its answers is moved by the seconds that file holds (scripts/web_serve_clock.py)."""
    port = free_port()
    if clock_file:
        command = [sys.executable, os.path.join(ROOT, "scripts/web_serve_clock.py"), "--clock-file", clock_file]
    else:
        command = [sys.executable, os.path.join(ROOT, "scripts/web-serve.py")]
    # Its errors are not read: a pipe nobody empties would stall it once full.
    server = subprocess.Popen(command + ["--port", str(port), web],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    children.append(server)
    wait_port(port, server, min(deadline, time.monotonic() + 15), "the page's server")
    return port


def open_browser(chromium, profile, deadline, width, height, children):
    """Starts headless chromium (GL on SwiftShader) with a fresh profile; returns its page, with the
    Runtime and Page domains on."""
    started = time.monotonic()
    browser = subprocess.Popen([chromium, "--headless=new", "--remote-debugging-port=0",
                                "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-sandbox",
                                "--no-first-run", "--no-default-browser-check", "--disable-gpu-sandbox",
                                f"--user-data-dir={profile}", f"--window-size={width},{height}", "about:blank"],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    children.append(browser)
    active = os.path.join(profile, "DevToolsActivePort")
    while not os.path.exists(active) or len(open(active).read().split()) < 2:
        if browser.poll() is not None:
            raise Failure(f"chromium exited with status {browser.returncode} at start")
        if time.monotonic() > started + 30:
            raise Failure("chromium wrote no DevToolsActivePort within 30 s")
        time.sleep(0.1)
    debug_port = int(open(active).read().split()[0])
    with urllib.request.urlopen(f"http://127.0.0.1:{debug_port}/json/list", timeout=10) as response:
        targets = [t for t in json.load(response) if t.get("type") == "page"]
    if not targets:
        raise Failure("chromium has no page to drive")
    page = Page(targets[0]["webSocketDebuggerUrl"], deadline)
    page.call("Runtime.enable")
    page.call("Page.enable")
    return page


def stop(children):
    """Ends the server and the browser, last started first."""
    for child in reversed(children):
        if child.poll() is None:
            try:
                # chromium leads a process group of its own (start_new_session); the server is one process.
                if child.pid == os.getpgid(child.pid):
                    os.killpg(child.pid, signal.SIGTERM)
                else:
                    child.terminate()
                child.wait(timeout=10)
            except (ProcessLookupError, subprocess.TimeoutExpired):
                child.kill()
