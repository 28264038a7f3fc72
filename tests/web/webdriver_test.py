"""A whole setup in Firefox ESR and in WebKit, through each one's own driver: Firefox headless
over Marionette (length-prefixed JSON on a port Firefox picks and writes into its profile),
WebKit (the engine of iPhone browsers) through Debian's WebKitWebDriver, driving MiniBrowser
on a private X server. Every press is the driver's element click or typing, and what is
checked is what the page shows after the form has run.

    webdriver_test.py firefox|webkit SITE_FOLDER
"""

import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from serve import Server  # noqa: E402

ELEMENT = "element-6066-11e4-a52e-4f735466cecf"
MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"


class Fail(Exception):
    pass


def tail(path, lines=15):
    try:
        with open(path, errors="replace") as f:
            said = [line.rstrip() for line in f if line.strip()]
    except OSError:
        said = []
    return "\n    ".join(said[-lines:]) or "(nothing)"


def wait(condition, seconds, what):
    """Polls `condition` every 50 ms for up to `seconds`; its last value, or a Fail."""
    deadline = time.monotonic() + seconds
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Fail(f"waited {seconds} s for {what}")
        time.sleep(0.05)


class Marionette:
    def __init__(self, port):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=60)
        self.buffer = b""
        self.next_id = 0
        self.read()  # the greeting
        self.call("WebDriver:NewSession", capabilities={})

    def read(self):
        while b":" not in self.buffer:
            chunk = self.sock.recv(65536)
            if not chunk:
                raise Fail("Firefox closed its Marionette connection")
            self.buffer += chunk
        length, rest = self.buffer.split(b":", 1)
        while len(rest) < int(length):
            rest += self.sock.recv(65536)
        self.buffer = rest[int(length):]
        return json.loads(rest[:int(length)])

    def call(self, command, **params):
        self.next_id += 1
        body = json.dumps([0, self.next_id, command, params]).encode()
        self.sock.sendall(str(len(body)).encode() + b":" + body)
        while True:
            message = self.read()
            if message[0] == 1 and message[1] == self.next_id:
                if message[2]:
                    raise Fail(f"{command}: {message[2]}")
                return message[3]

    def navigate(self, url):
        self.call("WebDriver:Navigate", url=url)

    def script(self, source):
        return self.call("WebDriver:ExecuteScript", script=source, args=[])["value"]

    def find(self, selector):
        return self.call("WebDriver:FindElement", using="css selector", value=selector)["value"][ELEMENT]

    def click(self, selector):
        self.call("WebDriver:ElementClick", id=self.find(selector))

    def type(self, selector, text):
        self.call("WebDriver:ElementSendKeys", id=self.find(selector), text=text)

    def close(self):
        try:
            self.call("WebDriver:DeleteSession")
        except Exception:
            pass


class WebDriver:
    """The W3C WebDriver protocol over HTTP, as WebKitWebDriver serves it."""

    def __init__(self, port, capabilities):
        self.base = f"http://127.0.0.1:{port}"
        answer = self.request("POST", "/session", {"capabilities": {"alwaysMatch": capabilities}})
        self.base += f"/session/{answer['sessionId']}"

    def request(self, method, path, body=None):
        data = json.dumps(body if body is not None else {}).encode() if method == "POST" else None
        request = urllib.request.Request(self.base + path, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=60) as response:
                return json.loads(response.read())["value"]
        except urllib.error.HTTPError as error:
            raise Fail(f"{method} {path}: {error.read().decode(errors='replace')[:400]}")

    def navigate(self, url):
        self.request("POST", "/url", {"url": url})

    def script(self, source):
        return self.request("POST", "/execute/sync", {"script": source, "args": []})

    def find(self, selector):
        return self.request("POST", "/element", {"using": "css selector", "value": selector})[ELEMENT]

    def click(self, selector):
        self.request("POST", f"/element/{self.find(selector)}/click")

    def type(self, selector, text):
        self.request("POST", f"/element/{self.find(selector)}/value", {"text": text})

    def close(self):
        try:
            self.request("DELETE", "")
        except Exception:
            pass


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Browsers:
    """Starts the browser of one case with what it needs, and ends all of it."""

    def __init__(self, name):
        self.work = tempfile.mkdtemp(prefix=f"tunewell-{name}.")
        self.processes = []
        self.driver = None
        self.name = name

    def start(self, args, log, **kwargs):
        process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=open(log, "wb"), stderr=subprocess.STDOUT,
                                   **kwargs)
        self.processes.append(process)
        return process

    def xvfb(self):
        """A private X server on a display number it picks itself."""
        read_end, write_end = os.pipe()
        self.start(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                    "-noreset"], os.path.join(self.work, "xvfb.log"), pass_fds=(write_end,))
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 20
        while not number.endswith(b"\n"):
            if time.monotonic() > deadline or self.processes[-1].poll() is not None:
                raise Fail(f"Xvfb did not start; it said:\n    {tail(os.path.join(self.work, 'xvfb.log'))}")
            chunk = os.read(read_end, 16)
            if not chunk:
                raise Fail(f"Xvfb ended while starting; it said:\n    {tail(os.path.join(self.work, 'xvfb.log'))}")
            number += chunk
        os.close(read_end)
        return ":" + number.decode().strip()

    def firefox(self):
        firefox = os.environ.get("TUNEWELL_FIREFOX") or shutil.which("firefox-esr") or shutil.which("firefox")
        if not firefox:
            raise Fail("firefox-esr is missing: install the package firefox-esr (scripts/packages/web-test.txt)")
        profile = os.path.join(self.work, "profile")
        os.mkdir(profile)
        with open(os.path.join(profile, "user.js"), "w") as prefs:
            # A port of its own (0: Firefox picks one and writes it to MarionetteActivePort),
            # and nothing that reaches the network on its own.
            for name, value in [("marionette.port", 0), ("browser.shell.checkDefaultBrowser", False),
                                ("app.update.enabled", False), ("datareporting.policy.dataSubmissionEnabled", False),
                                ("toolkit.telemetry.reportingpolicy.firstRun", False),
                                ("network.captive-portal-service.enabled", False),
                                ("browser.safebrowsing.malware.enabled", False),
                                ("browser.safebrowsing.phishing.enabled", False), ("extensions.update.enabled", False),
                                ("browser.startup.homepage_override.mstone", "ignore")]:
                prefs.write(f"user_pref({json.dumps(name)}, {json.dumps(value)});\n")
        log = os.path.join(self.work, "firefox.log")
        process = self.start([firefox, "--headless", "--marionette", "--no-remote", "--profile", profile], log)
        port_file = os.path.join(profile, "MarionetteActivePort")

        def port():
            if process.poll() is not None:
                raise Fail(f"Firefox ended (status {process.returncode}) while starting; it said:\n    {tail(log)}")
            return os.path.exists(port_file) and open(port_file).read().strip()
        try:
            number = wait(port, 60, "Firefox to open its Marionette port")
        except Fail as failure:
            raise Fail(f"{failure}; Firefox said:\n    {tail(log)}")
        self.driver = Marionette(int(number))
        return self.driver

    def webkit(self):
        if not shutil.which("WebKitWebDriver"):
            raise Fail("WebKitWebDriver is missing: install the package webkit2gtk-driver (scripts/packages/web-test.txt)")
        display = self.xvfb()
        port = free_port()
        log = os.path.join(self.work, "webkit.log")
        env = {**os.environ, "DISPLAY": display, "WAYLAND_DISPLAY": "", "GDK_BACKEND": "x11",
               "XDG_RUNTIME_DIR": self.work, "HOME": self.work, "LIBGL_ALWAYS_SOFTWARE": "1"}
        process = self.start(["WebKitWebDriver", f"--port={port}"], log, env=env)

        def listening():
            if process.poll() is not None:
                raise Fail(f"WebKitWebDriver ended (status {process.returncode}); it said:\n    {tail(log)}")
            try:
                with socket.create_connection(("127.0.0.1", port), timeout=1):
                    return True
            except OSError:
                return False
        wait(listening, 30, "WebKitWebDriver to listen")
        try:
            self.driver = WebDriver(port, {"webkitgtk:browserOptions": {"binary": MINIBROWSER, "args": ["--automation"]}})
        except Fail as failure:
            raise Fail(f"WebKit did not start: {failure}; it said:\n    {tail(log)}")
        return self.driver

    def close(self):
        if self.driver:
            self.driver.close()
        for process in reversed(self.processes):
            process.terminate()
            try:
                process.wait(timeout=20)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        shutil.rmtree(self.work, ignore_errors=True)


def whole_setup(driver, url):
    driver.navigate(url)
    state = wait(lambda: driver.script("return window.tunewellPage && tunewellPage.state !== 'loading' && "
                                       "tunewellPage.state"), 30, "the page's form to be ready")
    if state != "running":
        raise Fail(f"the page says: {driver.script('return tunewellPage.message')}")

    def shown(wanted, what):
        try:
            wait(lambda: driver.script("return document.getElementById('txtJets-value').textContent") == wanted, 10, what)
        except Fail:
            raise Fail(f"{what}: the page shows {driver.script('return txtJets.textContent')!r}, wanted {wanted!r}")

    driver.click("#Option2_1")  # TBS
    driver.click("#cmdCalculate")
    shown("117.5", "TBS needles")
    driver.click("#cmdReset")
    shown("120", "Reset")
    # Staintune from the list, All Baffles Removed: Calculate sets the condition back to Stock.
    driver.click("#cmbPipes + button")
    driver.click("#cmbPipes-8")
    if driver.script("return cmbPipes.value") != "Staintune":
        raise Fail(f"the ninth pipe entry chosen gives {driver.script('return cmbPipes.value')!r}")
    driver.click("#Option1_3")
    driver.type("#cmbAF", "K&N Pods")
    driver.click("#Option5_4")  # 4000+
    driver.click("#cmdCalculate")
    shown("156", "Staintune, K&N Pods, 4000+")
    if driver.script("return document.getElementById('Option1_0').checked") is not True:
        raise Fail("Calculate with Staintune left the pipe condition as it was")
    driver.click("#txtJets")
    lines = driver.script("return document.getElementById('breakdown').hidden ? null : "
                          "document.getElementById('breakdown-lines').textContent")
    if not lines or "K&N Pods" not in lines or "Staintune" not in lines:
        raise Fail(f"the breakdown shows {lines!r}")
    told = driver.script("return document.getElementById('announcer').textContent")
    if "156" not in told:
        raise Fail(f"the live status tells {told!r}")
    # Typed into the pipes field: Stock selected at each edit; Reset keeps the texts.
    driver.click("#Option1_2")
    driver.type("#cmbPipes", "x")
    if driver.script("return document.getElementById('Option1_0').checked") is not True:
        raise Fail("a letter typed into the pipes field did not select Stock")
    driver.click("#cmdReset")
    shown("120", "Reset")
    texts = driver.script("return [cmbPipes.value, cmbAF.value, Option5_0.checked]")
    if texts != ["Staintunex", "K&N Pods", True]:
        raise Fail(f"after Reset the texts and the elevation are {texts}")
    wide = driver.script("return document.documentElement.scrollWidth - innerWidth")
    if wide > 0:
        raise Fail(f"the page scrolls sideways by {wide} px")
    driver.click("#cmdCalculate")
    shown("150", "Staintunex (not a brand) with K&N Pods")
    return driver.script("return navigator.userAgent")


def main():
    name, site = sys.argv[1:3]
    browsers = Browsers(name)
    try:
        driver = browsers.firefox() if name == "firefox" else browsers.webkit()
        with Server(site) as server:
            agent = whole_setup(driver, server.url)
    except Fail as failure:
        print(f"FAIL {name}: {failure}")
        return 1
    finally:
        browsers.close()
    print(f"PASS {name}: a whole setup in {agent}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
