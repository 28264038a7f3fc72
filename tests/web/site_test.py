"""The site in headless Chromium, used as a rider would: mouse on a desktop, touch on a phone
held either way, a German browser, offline after the server has gone, and a new version.

    site_test.py CASE SITE_FOLDER FORM_UI
"""

import base64
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import form  # noqa: E402
import png  # noqa: E402
from serve import Server  # noqa: E402

DESKTOP = dict(width=1000, height=700, deviceScaleFactor=1, mobile=False)
PORTRAIT = dict(width=390, height=844, deviceScaleFactor=3, mobile=True)
LANDSCAPE = dict(width=844, height=390, deviceScaleFactor=3, mobile=True)
NARROW = dict(width=320, height=568, deviceScaleFactor=2, mobile=True)
PIPES = ["Stock", "TOR", "Bub", "D&D", "Epco", "JC Whitney", "Sceptres", "Specialty Spares", "Staintune",
         "Thunderbike", "Misc Open Pipes"]


class Fail(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Fail(what)


class Rider:
    """One browser tab on the site, with the form's controls by name."""

    def __init__(self, browser, url, ui, metrics, touch, language=None):
        self.page = browser.page
        if language:  # what the browser tells pages of its user's languages
            agent = browser.call("Browser.getVersion")["userAgent"]
            self.page.call("Emulation.setUserAgentOverride", userAgent=agent, acceptLanguage=language)
            self.page.call("Emulation.setLocaleOverride", locale=language)
        self.places = form.controls(ui)
        self.metrics = metrics
        self.touch = touch
        self.page.call("Emulation.setDeviceMetricsOverride", **metrics)
        self.page.call("Emulation.setTouchEmulationEnabled", enabled=touch, maxTouchPoints=5 if touch else 1)
        self.open(url)

    def open(self, url):
        self.page.navigate(url)
        self.wait_running()

    def wait_running(self):
        state = self.page.wait_for("window.tunewellPage && tunewellPage.state !== 'loading' && tunewellPage.state",
                                   90, "the program to start")
        check(state == "running", f"the page says: {self.page.evaluate('tunewellPage.message')}")

    def geometry(self):
        return self.page.evaluate("""(() => { const r = document.getElementById('screen').getBoundingClientRect();
            const v = visualViewport; return {left: r.left, top: r.top, width: r.width, height: r.height,
            scale: v.scale, offsetLeft: v.offsetLeft, offsetTop: v.offsetTop, vw: v.width, vh: v.height}; })()""")

    def point(self, x, y):
        """A point of the window in the page's client pixels, which input events take whatever
        the page's zoom."""
        g = self.geometry()
        return g["left"] + x, g["top"] + y

    def centre(self, name):
        """Where a finger or the pointer goes: a radio button's or check box's indicator (Qt
        takes presses only on it and its caption), the middle of anything else."""
        x, y, w, h = self.places[name]
        if name.startswith(("Option", "chk")):
            return x + 7, y + h / 2
        return x + w / 2, y + h / 2

    def press(self, x, y):
        vx, vy = self.point(x, y)
        (self.page.tap if self.touch else self.page.click)(vx, vy)

    def use(self, name):
        self.press(*self.centre(name))

    def result(self):
        return self.page.evaluate("document.getElementById('result').textContent")

    def calculate(self, wanted, what):
        """Presses Calculate and waits for the result to read `wanted`, which each step makes
        differ from the result before it: the page only hears of a change."""
        self.use("cmdCalculate")
        self.wait_result(wanted, what)

    def wait_result(self, wanted, what):
        try:
            self.page.wait_for(f"document.getElementById('result').textContent === {wanted!r}", 10, what)
        except cdp.Timeout:
            raise Fail(f"{what}: the result is {self.result()!r}, wanted {wanted!r}")

    def screenshot(self):
        """The viewport as drawn, in device pixels."""
        data = self.page.call("Page.captureScreenshot", format="png")
        return png.read(base64.b64decode(data["data"]))

    def to_window(self, box):
        """A box of screenshot pixels in the window's pixels."""
        g = self.geometry()
        per = g["scale"] * self.metrics["deviceScaleFactor"]
        left, top, right, bottom = box
        return (left / per + g["offsetLeft"] - g["left"], top / per + g["offsetTop"] - g["top"],
                right / per + g["offsetLeft"] - g["left"], bottom / per + g["offsetTop"] - g["top"])

    def to_shot(self, y):
        g = self.geometry()
        return (y + g["top"] - g["offsetTop"]) * g["scale"] * self.metrics["deviceScaleFactor"]

    def choose(self, combo, entries, entry):
        """Opens a list with a press on its arrow and chooses `entry` with a second press."""
        x, y, w, h = self.places[combo]
        before = self.screenshot()
        self.press(x + w - 8, y + h / 2)
        deadline = time.monotonic() + 10
        box = None
        # The open list drops below the box; its rows share its height evenly but for a frame
        # of a pixel or two.
        below = self.to_shot(y + h)
        while box is None or box[3] - box[1] < 3 * h:
            check(time.monotonic() < deadline, f"the list of {combo} did not open")
            self.page.browser.pump(0.05)
            changed = png.changed_box(before, self.screenshot(), below)
            box = changed and self.to_window(changed)
        left, top, right, bottom = box
        row = (bottom - top) / len(entries)
        index = entries.index(entry)
        self.press((left + right) / 2, top + row * (index + 0.5))
        self.page.wait_for("true", 1)
        end = time.monotonic() + 10
        # Closed, but for the highlight of whatever the finger now rests on.
        while (changed := png.changed_box(before, self.screenshot(), below)) and \
                self.to_window(changed)[3] - self.to_window(changed)[1] > 2 * h:
            check(time.monotonic() < end, f"the list of {combo} stayed open after choosing {entry}")
            self.page.browser.pump(0.05)

    def inside_viewport(self):
        g = self.geometry()
        # The visual viewport in layout pixels, where the canvas's box is measured.
        right, bottom = g["offsetLeft"] + g["vw"], g["offsetTop"] + g["vh"]
        check(g["left"] >= g["offsetLeft"] - 0.5 and g["top"] >= g["offsetTop"] - 0.5 and
              g["left"] + g["width"] <= right + 0.5 and g["top"] + g["height"] <= bottom + 0.5,
              f"the form is not inside the viewport: {g}")
        scroll = self.page.evaluate("document.documentElement.scrollWidth - innerWidth")
        check(scroll <= 0, f"the page scrolls sideways by {scroll} px")
        return g


def expect(actual, wanted, what):
    check(actual == wanted, f"{what}: {actual!r}, wanted {wanted!r}")


def run_basic(rider):
    """TBS and Calculate; then Reset, a list choice and Calculate."""
    rider.inside_viewport()
    rider.use("Option2_1")  # TBS needles
    rider.calculate("117.5", "TBS needles")
    rider.use("cmdReset")
    rider.wait_result("120", "Reset")
    rider.choose("cmbPipes", PIPES, "Bub")
    rider.calculate("130", "Bub pipes chosen from the list")


def case_desktop_mouse(browser, url, ui):
    rider = Rider(browser, url, ui, DESKTOP, touch=False)
    run_basic(rider)
    # A typed name counts when it is a list entry; Reset kept the chosen one.
    rider.use("cmdReset")
    rider.wait_result("120", "Reset")
    x, y, w, h = rider.places["cmbPipes"]
    rider.press(x + 10, y + h / 2)
    rider.page.select_all()
    rider.page.type_text("TOR")
    rider.calculate("124", "typed TOR")
    # Hovering the result shows the breakdown.
    vx, vy = rider.point(*rider.centre("txtJets"))
    rider.page.call("Input.dispatchMouseEvent", type="mouseMoved", x=vx, y=vy)
    tip = rider.page.wait_for("document.getElementById('tooltip').textContent", 10, "the result's tooltip")
    check("120" in tip and "TOR" in tip, f"the tooltip shows no breakdown: {tip!r}")


def touch_case(metrics):
    def case(browser, url, ui):
        rider = Rider(browser, url, ui, metrics, touch=True)
        run_basic(rider)
        # A finger resting on the result shows its breakdown, as hovering does.
        x, y = rider.point(*rider.centre("txtJets"))
        rider.page.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
        tip = rider.page.wait_for("document.getElementById('tooltip').textContent", 10, "the result's tooltip")
        rider.page.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
        check("120" in tip and "Bub" in tip, f"the tooltip shows no breakdown: {tip!r}")
    return case


def case_german(browser, url, ui):
    rider = Rider(browser, url, ui, DESKTOP, touch=False, language="de-DE")
    expect(rider.page.evaluate("navigator.language"), "de-DE", "the browser's language")
    rider.use("Option2_1")
    rider.calculate("117,5", "TBS needles in a German browser")


def wait_offline_ready(rider):
    rider.page.wait_for("navigator.serviceWorker.controller !== null", 30, "the service worker to take the page")
    return rider.page.wait_for("""caches.keys().then(async (names) => { const c = names.filter(n => n.startsWith('tunewell-'));
        if (c.length !== 1) return false; const kept = await (await caches.open(c[0])).keys();
        return kept.some(r => r.url.endsWith('tunewell.wasm')) && c[0]; })""", 60, "the site in the offline cache")


def case_offline(browser, url, ui):
    with Server(sys.argv[2]) as server:
        rider = Rider(browser, server.url, ui, PORTRAIT, touch=True)
        wait_offline_ready(rider)
        url = server.url
    rider.open(url)  # the server has stopped
    rider.use("Option2_1")
    rider.calculate("117.5", "TBS needles offline")


def case_update(browser, url, ui):
    site = tempfile.mkdtemp(prefix="tunewell-site.")
    try:
        shutil.copytree(sys.argv[2], site, dirs_exist_ok=True)
        with Server(site) as server:
            rider = Rider(browser, server.url, ui, DESKTOP, touch=False)
            old = wait_offline_ready(rider)
            old_version = rider.page.evaluate("document.documentElement.dataset.version")
            # A new version on the host: its page and its worker say so.
            for name in ("index.html", "sw.js"):
                path = os.path.join(site, name)
                with open(path, encoding="utf-8") as f:
                    text = f.read()
                with open(path, "w", encoding="utf-8") as f:
                    f.write(text.replace(old_version, old_version + ".1"))
                os.remove(path + ".gz")
            rider.open(server.url)  # the browser finds the new worker, which fetches the new files
            new = rider.page.wait_for(f"""caches.keys().then(n => n.length === 1 && n[0] !== {old!r} && n[0])""", 60,
                                      "the new version to replace the old in the cache")
            check(new.startswith(f"tunewell-{old_version}.1-"), f"the new cache is {new}")
            rider.open(server.url)
            expect(rider.page.evaluate("document.documentElement.dataset.version"), old_version + ".1",
                   "the version after the update")
            rider.use("Option2_1")
            rider.calculate("117.5", "TBS needles after the update")
    finally:
        shutil.rmtree(site, ignore_errors=True)


def case_narrow(browser, url, ui):
    rider = Rider(browser, url, ui, NARROW, touch=True)
    rider.inside_viewport()
    rider.use("Option5_1")  # 1000-2000
    rider.calculate("119.5", "1000-2000 on a 320-px phone")


def refused(missing, script=None):
    def case(browser, url, ui):
        if script:  # before any of the page's own
            browser.page.call("Page.addScriptToEvaluateOnNewDocument", source=script)
        browser.page.navigate(url)
        state = browser.page.wait_for("window.tunewellPage && tunewellPage.state !== 'loading' && tunewellPage.state",
                                      30, "the page to give up")
        expect(state, "failed", f"the page's state without {missing}")
        text = browser.page.evaluate("document.getElementById('message').textContent")
        check(missing in text and not browser.page.evaluate("document.getElementById('message').hidden"),
              f"the page says no word of {missing}: {text!r}")
    return case


CASES = {
    "desktop-mouse": case_desktop_mouse,
    "phone-portrait-touch": touch_case(PORTRAIT),
    "phone-landscape-touch": touch_case(LANDSCAPE),
    "phone-narrow": case_narrow,
    "german": case_german,
    "offline": case_offline,
    "update": case_update,
    "no-webgl": refused("WebGL"),
    "no-webassembly": refused("WebAssembly", "delete globalThis.WebAssembly"),
}


def main():
    name, site, ui = sys.argv[1:4]
    Rider.ui_path = ui
    with cdp.Browser(["--disable-3d-apis"] if name == "no-webgl" else []) as browser:
        try:
            if name in ("offline", "update"):
                CASES[name](browser, None, ui)
            else:
                with Server(site) as server:
                    CASES[name](browser, server.url, ui)
        except (Fail, cdp.Timeout) as failure:
            shot = os.path.join(tempfile.gettempdir(), f"tunewell-web-{name}-{os.getpid()}.png")
            try:
                browser.page.screenshot(shot)
            except Exception:
                shot = "none"
            print(f"FAIL {name}: {failure} (screenshot: {shot})")
            return 1
    print(f"PASS {name}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
