"""Drives Debian's headless Chromium over the DevTools protocol, through the pipe that
--remote-debugging-pipe opens (file descriptors 3 and 4), with Python's standard library only."""

import base64
import json
import os
import shutil
import subprocess
import tempfile
import time


class Timeout(Exception):
    pass


class BrowserGone(Exception):
    """Chromium ended or closed its pipe; the message holds what it said on the way out."""


def chromium_path():
    path = os.environ.get("TUNEWELL_CHROMIUM") or shutil.which("chromium")
    if not path:
        raise FileNotFoundError("chromium is missing: install the package chromium (scripts/packages/web-test.txt)")
    return path


class Browser:
    """One Chromium with a fresh profile; `page` is the one tab it opened."""

    def __init__(self, extra_args=()):
        self.profile = tempfile.mkdtemp(prefix="tunewell-chromium.")
        args = [chromium_path(), "--headless", "--disable-gpu", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--disable-quic", "--remote-debugging-pipe", "--use-angle=swiftshader",
                "--enable-unsafe-swiftshader", f"--user-data-dir={self.profile}", *extra_args]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.append("--no-sandbox")  # Chromium refuses to start as root otherwise
        to_browser_r, self._to_browser = os.pipe()
        self._from_browser, from_browser_w = os.pipe()
        # Chromium reads commands on fd 3 and writes answers on fd 4; the dup2 copies are the only
        # descriptors the child inherits besides its standard ones (os.pipe makes them close-on-exec).
        def wire():
            # Copies first: a pipe end may itself be 3 or 4, and dup2 onto itself would leave it
            # close-on-exec.
            read_end, write_end = os.dup(to_browser_r), os.dup(from_browser_w)
            os.dup2(read_end, 3)
            os.dup2(write_end, 4)
        self.process = subprocess.Popen(args + ["about:blank"], preexec_fn=wire,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=open(os.path.join(self.profile, "stderr.log"), "wb"),
                                        close_fds=False)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self._buffer = b""
        self._next_id = 0
        self.events = []
        targets = self.call("Target.getTargets")["targetInfos"]
        page = next(t for t in targets if t["type"] == "page")
        session = self.call("Target.attachToTarget", targetId=page["targetId"], flatten=True)["sessionId"]
        self.page = Page(self, session)

    def _read_message(self, deadline):
        import select
        while b"\0" not in self._buffer:
            left = deadline - time.monotonic()
            if left <= 0:
                raise Timeout("no answer from Chromium in time")
            ready, _, _ = select.select([self._from_browser], [], [], left)
            if ready:
                chunk = os.read(self._from_browser, 1 << 20)
                if not chunk:
                    raise BrowserGone(self.why_gone())
                self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(message)

    def why_gone(self):
        """What Chromium wrote to stderr before it ended, for the test's own output: where it
        cannot start (no sandbox for a normal user in a chroot, a missing library) it says why
        there and nowhere else."""
        try:
            self.process.wait(timeout=5)
            status = f"exit status {self.process.returncode}"
        except subprocess.TimeoutExpired:
            status = "still running"
        try:
            with open(os.path.join(self.profile, "stderr.log"), errors="replace") as log:
                lines = [line.rstrip() for line in log if line.strip()]
        except OSError:
            lines = []
        said = "\n    ".join(lines[-15:]) or "(nothing)"
        return f"Chromium closed its DevTools pipe ({status}); it said:\n    {said}"

    def call(self, method, session=None, timeout=30, **params):
        self._next_id += 1
        request = {"id": self._next_id, "method": method, "params": params}
        if session:
            request["sessionId"] = session
        os.write(self._to_browser, json.dumps(request).encode() + b"\0")
        deadline = time.monotonic() + timeout
        while True:
            message = self._read_message(deadline)
            if message.get("id") == self._next_id:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})
            self.events.append(message)

    def pump(self, seconds):
        """Collects events for up to `seconds`."""
        deadline = time.monotonic() + seconds
        try:
            while True:
                self.events.append(self._read_message(deadline))
        except Timeout:
            pass

    def close(self):
        try:
            self.call("Browser.close", timeout=10)
        except Exception:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self._to_browser)
        os.close(self._from_browser)
        shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class Page:
    def __init__(self, browser, session):
        self.browser = browser
        self.session = session
        self.call("Page.enable")
        self.call("Runtime.enable")

    def call(self, method, timeout=30, **params):
        return self.browser.call(method, session=self.session, timeout=timeout, **params)

    def evaluate(self, expression, timeout=30):
        result = self.call("Runtime.evaluate", timeout=timeout, expression=expression, returnByValue=True,
                           awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def wait_for(self, expression, seconds=60, what=None):
        """Waits, polling every 50 ms, until `expression` is truthy in the page; returns its value."""
        deadline = time.monotonic() + seconds
        while True:
            try:
                value = self.evaluate(expression)
            except RuntimeError:
                value = None
            if value:
                return value
            if time.monotonic() > deadline:
                raise Timeout(f"waited {seconds} s for {what or expression}")
            self.browser.pump(0.05)

    def navigate(self, url):
        self.call("Page.navigate", url=url)

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    # Input, in CSS pixels of the viewport.
    def click(self, x, y):
        for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", clickCount=1,
                      buttons=0 if kind == "mouseMoved" else 1)

    def tap(self, x, y):
        self.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
        self.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def select_all(self):
        for kind in ("keyDown", "keyUp"):
            self.call("Input.dispatchKeyEvent", type=kind, key="a", code="KeyA", windowsVirtualKeyCode=65,
                      modifiers=2)  # Ctrl

    def type_text(self, text):
        for ch in text:
            self.call("Input.dispatchKeyEvent", type="keyDown", key=ch, text=ch)
            self.call("Input.dispatchKeyEvent", type="keyUp", key=ch)
