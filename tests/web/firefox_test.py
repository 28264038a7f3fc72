"""The site loads and runs in Debian's Firefox ESR, headless, driven over Marionette (its own
protocol: length-prefixed JSON on a TCP port that Firefox picks and writes into the profile).

    firefox_test.py SITE_FOLDER
"""

import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from serve import Server  # noqa: E402


class Marionette:
    def __init__(self, port):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=60)
        self.buffer = b""
        self.next_id = 0
        self.read()  # the greeting

    def read(self):
        while b":" not in self.buffer:
            self.buffer += self.sock.recv(65536)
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
                    raise RuntimeError(f"{command}: {message[2]}")
                return message[3]

    def script(self, source):
        return self.call("WebDriver:ExecuteScript", script=source, args=[])["value"]


def main():
    firefox = os.environ.get("TUNEWELL_FIREFOX") or shutil.which("firefox-esr") or shutil.which("firefox")
    if not firefox:
        print("FAIL: firefox-esr is missing: install the package firefox-esr (scripts/packages/web-test.txt)")
        return 1
    profile = tempfile.mkdtemp(prefix="tunewell-firefox.")
    with open(os.path.join(profile, "user.js"), "w") as prefs:
        # A port of its own (0: Firefox picks one, and writes it to MarionetteActivePort), and
        # nothing that reaches the network on its own.
        for name, value in [("marionette.port", 0), ("browser.shell.checkDefaultBrowser", False),
                            ("app.update.enabled", False), ("datareporting.policy.dataSubmissionEnabled", False),
                            ("toolkit.telemetry.reportingpolicy.firstRun", False), ("network.captive-portal-service.enabled", False),
                            ("browser.safebrowsing.malware.enabled", False), ("browser.safebrowsing.phishing.enabled", False),
                            ("extensions.update.enabled", False), ("browser.startup.homepage_override.mstone", "ignore"),
                            ("webgl.force-enabled", True)]:
            prefs.write(f"user_pref({json.dumps(name)}, {json.dumps(value)});\n")
    log = open(os.path.join(profile, "firefox.log"), "wb")
    headless = ["--headless"] if not os.environ.get("DISPLAY") else []
    process = subprocess.Popen([firefox, *headless, "--marionette", "--no-remote", "--profile", profile],
                               stdin=subprocess.DEVNULL, stdout=log, stderr=log)
    try:
        port_file = os.path.join(profile, "MarionetteActivePort")
        deadline = time.monotonic() + 60
        while not os.path.exists(port_file) or not open(port_file).read().strip():
            if process.poll() is not None or time.monotonic() > deadline:
                print(f"FAIL: Firefox did not open its Marionette port (log: {profile}/firefox.log)")
                return 1
            time.sleep(0.05)
        client = Marionette(int(open(port_file).read()))
        client.call("WebDriver:NewSession", capabilities={})
        with Server(sys.argv[1]) as server:
            client.call("WebDriver:Navigate", url=server.url)
            deadline = time.monotonic() + 120
            state = None
            while state in (None, "loading"):
                if time.monotonic() > deadline:
                    print("FAIL: the program did not start in Firefox within 120 s")
                    return 1
                state = client.script("return window.tunewellPage ? tunewellPage.state : null")
                time.sleep(0.05)
            if state != "running":
                print(f"FAIL: Firefox shows: {client.script('return tunewellPage.message')}")
                return 1
            result = client.script("return document.getElementById('result').textContent")
            if result != "120":
                print(f"FAIL: the result in Firefox is {result!r}, not 120")
                return 1
        client.call("WebDriver:DeleteSession")
        print("PASS firefox: the window runs and shows 120")
        return 0
    finally:
        process.terminate()
        try:
            process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
