"""Headless Chromium driven over the WebDriver protocol, and a static file server on loopback,
with nothing but Python's standard library. Shared by the page's tests and its benchmark.

The browser is found on PATH (chromium, chromium-browser, google-chrome) or named by
PELLANVORTIX_CHROMIUM; its driver likewise (chromedriver) or by PELLANVORTIX_CHROMEDRIVER.
"""

import contextlib
import functools
import http.server
import json
import os
import shutil
import socket
import subprocess
import tempfile
import threading
import time
import urllib.error
import urllib.request

BROWSERS = ("chromium", "chromium-browser", "google-chrome")


def find_program(setting, names):
    named = os.environ.get(setting)
    if named:
        return shutil.which(named)
    return next((path for path in map(shutil.which, names) if path), None)


def chromium_path():
    return find_program("PELLANVORTIX_CHROMIUM", BROWSERS)


def chromedriver_path():
    return find_program("PELLANVORTIX_CHROMEDRIVER", ("chromedriver",))


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


@contextlib.contextmanager
def static_server(folder):
    """Serves folder on a loopback port, as python3 -m http.server does; yields the base URL."""
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        yield f"http://127.0.0.1:{server.server_address[1]}/"
    finally:
        server.shutdown()
        server.server_close()


class WebDriverError(Exception):
    pass


class Browser:
    """One headless Chromium session. Use as a context manager."""

    def __init__(self, chromium, chromedriver):
        self.chromium = chromium
        self.chromedriver = chromedriver
        self.profile = tempfile.mkdtemp(prefix="pellanvortix-profile-")
        self.port = free_port()
        self.debugging_port = free_port()
        self.driver = None
        self.chromium_process = None
        self.session = None

    # Chromium is started here and the driver attached to it by its numeric address: a driver
    # that starts the browser itself reaches it at "localhost", which a fresh minimal system
    # without /etc/hosts cannot resolve.
    def __enter__(self):
        try:
            arguments = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                         "--disable-background-networking", "--disable-component-update", "--disable-sync",
                         "--enable-automation", "--disable-popup-blocking", "--disable-hang-monitor",
                         f"--remote-debugging-port={self.debugging_port}", "--remote-debugging-address=127.0.0.1",
                         f"--user-data-dir={self.profile}", "--window-size=1024,900"]
            # Chromium refuses to start as root inside its sandbox.
            if hasattr(os, "geteuid") and os.geteuid() == 0:
                arguments.append("--no-sandbox")
            self.chromium_process = subprocess.Popen([self.chromium, *arguments, "about:blank"],
                                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            self.driver = subprocess.Popen([self.chromedriver, f"--port={self.port}"],
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            self._wait_for(f"http://127.0.0.1:{self.debugging_port}/json/version", "chromium")
            self._wait_for(f"http://127.0.0.1:{self.port}/status", "chromedriver")
            capabilities = {"capabilities": {"alwaysMatch": {
                "browserName": "chrome",
                "goog:chromeOptions": {"debuggerAddress": f"127.0.0.1:{self.debugging_port}"},
                "goog:loggingPrefs": {"browser": "ALL"},
            }}}
            self.session = self.request("POST", "/session", capabilities)["sessionId"]
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exception):
        if self.session:
            with contextlib.suppress(Exception):
                self.request("DELETE", f"/session/{self.session}")
        for process in (self.driver, self.chromium_process):
            if process:
                process.terminate()
                try:
                    process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)

    @staticmethod
    def _wait_for(url, name):
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            with contextlib.suppress(OSError):
                with urllib.request.urlopen(url, timeout=2):
                    return
            time.sleep(0.05)
        raise WebDriverError(f"{name} did not answer within 20 s")

    def request(self, method, path, body=None):
        data = json.dumps(body).encode() if body is not None else None
        request = urllib.request.Request(f"http://127.0.0.1:{self.port}{path}", data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=120) as response:
                return json.loads(response.read())["value"]
        except urllib.error.HTTPError as error:
            detail = json.loads(error.read() or b"{}").get("value", {})
            raise WebDriverError(f"{method} {path}: {detail.get('error')}: {detail.get('message')}") from None

    def command(self, method, path, body=None):
        return self.request(method, f"/session/{self.session}{path}", body)

    def open(self, url):
        self.command("POST", "/url", {"url": url})

    def run(self, script, *arguments):
        """Runs the body of a function in the page; its return value comes back."""
        return self.command("POST", "/execute/sync", {"script": script, "args": list(arguments)})

    def run_async(self, script, *arguments):
        """Runs the body of a function whose last argument is the callback taking its result."""
        return self.command("POST", "/execute/async", {"script": script, "args": list(arguments)})

    def element(self, css):
        found = self.command("POST", "/element", {"using": "css selector", "value": css})
        return next(iter(found.values()))

    def send_file(self, css, path):
        self.command("POST", f"/element/{self.element(css)}/value", {"text": path})

    def click(self, css):
        self.command("POST", f"/element/{self.element(css)}/click", {})

    def keys(self, events):
        """events: ("down"|"up", WebDriver key value) or ("pause", milliseconds), in order."""
        kinds = {"down": "keyDown", "up": "keyUp"}
        actions = [{"type": "pause", "duration": value} if kind == "pause" else {"type": kinds[kind], "value": value}
                   for kind, value in events]
        self.command("POST", "/actions", {"actions": [{"type": "key", "id": "keyboard", "actions": actions}]})
        self.command("DELETE", "/actions")

    def console(self):
        """The browser's console entries since the last call."""
        return self.command("POST", "/se/log", {"type": "browser"})

    def wait_for(self, script, timeout=20, *arguments):
        """Runs script until it returns something true; returns that."""
        deadline = time.monotonic() + timeout
        while True:
            value = self.run(script, *arguments)
            if value:
                return value
            if time.monotonic() > deadline:
                raise WebDriverError(f"still false after {timeout} s: {script}")
            time.sleep(0.05)
