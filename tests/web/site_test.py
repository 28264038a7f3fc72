"""The site in headless Chromium, used as a rider would, through real input events: a mouse
on a desktop, the keyboard alone, touch on phones upright, sideways and 320 px wide, a name
typed into a focused field, a German browser, dark, offline after the server has gone, an
update, a sub-path, two copies on one host, what makes it installable, and a browser without
WebAssembly.

    site_test.py CASE SITE_FOLDER
"""

import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
from serve import Server  # noqa: E402

DESKTOP = dict(width=1100, height=760, deviceScaleFactor=1, mobile=False)
PORTRAIT = dict(width=390, height=844, deviceScaleFactor=3, mobile=True)
LANDSCAPE = dict(width=844, height=390, deviceScaleFactor=3, mobile=True)
NARROW = dict(width=320, height=568, deviceScaleFactor=2, mobile=True)
KEYS = {"Tab": 9, "Enter": 13, " ": 32, "ArrowUp": 38, "ArrowDown": 40, "Escape": 27}


class Fail(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Fail(what)


def expect(actual, wanted, what):
    check(actual == wanted, f"{what}: {actual!r}, wanted {wanted!r}")


class Rider:
    """One tab on the site, pressing its controls where they are drawn."""

    def __init__(self, browser, url, metrics, touch, language=None, dark=False):
        self.page = browser.page
        self.browser = browser
        if language:  # what the browser tells pages of its user's languages
            agent = browser.call("Browser.getVersion")["userAgent"]
            self.page.call("Emulation.setUserAgentOverride", userAgent=agent, acceptLanguage=language)
            self.page.call("Emulation.setLocaleOverride", locale=language)
        self.page.call("Emulation.setEmulatedMedia",
                       features=[{"name": "prefers-color-scheme", "value": "dark" if dark else "light"}])
        self.metrics = metrics
        self.touch = touch
        self.page.call("Emulation.setDeviceMetricsOverride", **metrics)
        self.page.call("Emulation.setTouchEmulationEnabled", enabled=touch, maxTouchPoints=5 if touch else 1)
        if url:
            self.open(url)

    def open(self, url):
        self.page.navigate(url)
        self.wait_running()

    def wait_running(self):
        state = self.page.wait_for("window.tunewellPage && tunewellPage.state !== 'loading' && tunewellPage.state",
                                   30, "the page's form to be ready")
        check(state == "running", f"the page says: {self.page.evaluate('tunewellPage.message')}")

    def js(self, expression):
        return self.page.evaluate(expression)

    def box(self, selector):
        box = self.js(f"""(() => {{ const e = document.querySelector({selector!r}); if (!e) return null;
            e.scrollIntoView({{block: 'nearest'}}); const r = e.getBoundingClientRect();
            return {{x: r.left, y: r.top, w: r.width, h: r.height}}; }})()""")
        check(box, f"the page has no {selector}")
        return box

    def press(self, selector):
        """A click or a tap in the middle of what `selector` names, where it is on the screen."""
        b = self.box(selector)
        x, y = b["x"] + b["w"] / 2, b["y"] + b["h"] / 2
        hit = self.js(f"""(() => {{ const e = document.elementFromPoint({x}, {y});
            return !!e && !!e.closest({selector!r}); }})()""")
        check(hit, f"{selector} is covered by something else at {x:.0f}, {y:.0f}")
        (self.page.tap if self.touch else self.page.click)(x, y)

    def choice(self, group, index):
        """A radio button's or the check box's row, as a finger or the pointer picks it."""
        self.press(f"label:has(> #{group}_{index})" if group != "chkDrilled" else "label:has(> #chkDrilled)")

    def key(self, key, shift=False):
        code = {" ": "Space"}.get(key, key)
        text = {"Enter": "\r", " ": " "}.get(key)
        for kind in ("keyDown", "keyUp"):
            params = dict(type=kind if text is None or kind == "keyUp" else "keyDown", key=key, code=code,
                          windowsVirtualKeyCode=KEYS[key], modifiers=8 if shift else 0)
            if text and kind == "keyDown":
                params["text"] = text
            self.page.call("Input.dispatchKeyEvent", **params)

    def focused(self):
        return self.js("document.activeElement && document.activeElement.id")

    def tab_to(self, element_id, limit=40):
        for _ in range(limit):
            if self.focused() == element_id:
                return
            self.key("Tab")
        raise Fail(f"Tab never reached #{element_id} (the focus is on #{self.focused()})")

    def result(self):
        return self.js("document.getElementById('txtJets-value').textContent")

    def wait_result(self, wanted, what):
        try:
            self.page.wait_for(f"document.getElementById('txtJets-value').textContent === {wanted!r}", 10, what)
        except cdp.Timeout:
            raise Fail(f"{what}: the result is {self.result()!r}, wanted {wanted!r}")

    def told(self):
        return self.js("document.getElementById('announcer').textContent")

    def calculate(self, wanted, what):
        """Presses Calculate and waits for the result and for it to be told, even unchanged."""
        before = self.told()
        self.press("#cmdCalculate")
        self.wait_result(wanted, what)
        self.page.wait_for(f"document.getElementById('announcer').textContent !== {before!r}", 10,
                           f"{what} to be told")
        check(wanted in self.told(), f"{what}: told {self.told()!r}")

    def checked(self, group):
        return self.js(f"[...document.querySelectorAll('input[name={group}]')].findIndex(r => r.checked)")

    def choose_entry(self, combo, entry):
        """Opens a list by its button and picks an entry of it."""
        self.press(f"#{combo} + button")
        self.page.wait_for(f"!document.getElementById('{combo}-list').hidden", 5, f"the list of {combo} to open")
        shown = self.js(f"[...document.querySelectorAll('#{combo}-list [role=option]')].map(o => o.textContent)")
        check(entry in shown, f"{entry} is not in the list of {combo}: {shown}")
        self.press(f"#{combo}-{shown.index(entry)}")
        self.page.wait_for(f"document.getElementById('{combo}-list').hidden", 5, f"the list of {combo} to close")
        expect(self.js(f"document.getElementById('{combo}').value"), entry, f"the text of {combo} after the choice")

    def fits(self):
        """No sideways scrolling; the bar, on a phone, on the screen."""
        scroll = self.js("document.documentElement.scrollWidth - innerWidth")
        check(scroll <= 0, f"the page scrolls sideways by {scroll} px")

    def targets(self, least):
        """Every control a finger or the pointer aims at, at least `least` CSS px each way."""
        small = self.js(f"""[...document.querySelectorAll('label.choice, .combo input, .combo button, .bar button')]
            .map(e => [e.id || e.textContent.trim().slice(0, 30), e.getBoundingClientRect()])
            .filter(([, r]) => r.width < {least} - 0.5 || r.height < {least} - 0.5)
            .map(([n, r]) => `${{n}} ${{r.width.toFixed(1)}}x${{r.height.toFixed(1)}}`)""")
        check(not small, f"targets smaller than {least} px: {small}")

    def bar_in_reach(self):
        b = self.js("""(() => { const r = document.querySelector('.bar').getBoundingClientRect();
            return {top: r.top, bottom: r.bottom, h: innerHeight}; })()""")
        check(b["bottom"] <= b["h"] + 0.5 and b["top"] >= b["h"] / 3,
              f"the bar with Reset, the result and Calculate is not at the bottom of the screen: {b}")
        self.js("scrollTo(0, document.documentElement.scrollHeight)")
        b = self.js("document.querySelector('.bar').getBoundingClientRect().bottom <= innerHeight + 0.5")
        check(b, "scrolled to the end, the bar is off the screen")
        self.js("scrollTo(0, 0)")


def whole_setup(rider, phone):
    """TBS and Calculate; Reset; Staintune from the list with All Baffles Removed, which
    Calculate sets back to Stock; the breakdown shown; Reset keeps the texts."""
    rider.choice("Option2", 1)  # TBS
    rider.calculate("117.5", "TBS needles")
    rider.press("#cmdReset")
    rider.wait_result("120", "Reset")
    expect(rider.checked("Option2"), 0, "the needles after Reset")
    rider.choose_entry("cmbPipes", "Staintune")
    rider.choice("Option1", 3)  # All Baffles Removed
    rider.calculate("128", "Staintune with all baffles removed")
    expect(rider.checked("Option1"), 0, "the pipe condition after Calculate with Staintune")
    rider.choose_entry("cmbAF", "K&N Pods")
    rider.calculate("158", "Staintune and K&N Pods")
    rider.press("#txtJets")
    rider.page.wait_for("!document.getElementById('breakdown').hidden", 5, "the breakdown to show")
    lines = rider.js("document.getElementById('breakdown-lines').innerText")
    check("Staintune" in lines and "K&N Pods" in lines and "158" in lines, f"the breakdown: {lines!r}")
    expect(rider.js("document.getElementById('txtJets').getAttribute('aria-expanded')"), "true",
           "the result's aria-expanded with the breakdown shown")
    rider.press("#txtJets")
    rider.page.wait_for("document.getElementById('breakdown').hidden", 5, "the breakdown to hide")
    rider.choice("chkDrilled", 0)
    rider.press("#cmdReset")
    rider.wait_result("120", "Reset")
    expect(rider.js("[cmbPipes.value, cmbAF.value, chkDrilled.checked]"), ["Staintune", "K&N Pods", False],
           "the texts and the check box after Reset")
    # Calculate again with nothing changed: the same result, told again.
    rider.calculate("158", "Calculate after Reset")
    rider.calculate("158", "Calculate again, unchanged")


def case_desktop_mouse(browser, url):
    rider = Rider(browser, url, DESKTOP, touch=False)
    rider.fits()
    rider.targets(24)
    # The window's columns: the lists on top, the pipe condition under its list.
    pipes, guts, elevation = (rider.box(s) for s in ("#cmbPipes", "#FraGuts", "#fraElevation"))
    check(guts["y"] > pipes["y"] and abs(guts["x"] - pipes["x"]) < 40 and elevation["x"] > pipes["x"] + 500,
          f"the groups do not stand where the window has them: pipes {pipes}, condition {guts}, elevation {elevation}")
    whole_setup(rider, phone=False)
    # A typed pipe text selects Stock at once, and the result stays.
    rider.choice("Option1", 2)
    rider.press("#cmbPipes")
    rider.page.select_all()
    rider.page.type_text("TOR")
    expect(rider.checked("Option1"), 0, "the pipe condition once a pipe text is typed")
    expect(rider.result(), "158", "the result after typing")
    rider.choice("Option1", 3)
    rider.calculate("162", "typed TOR with all baffles removed and K&N Pods")


def case_keyboard(browser, url):
    rider = Rider(browser, url, DESKTOP, touch=False)
    rider.tab_to("cmbPipes")
    rider.page.type_text("TOR")
    rider.key("Tab")
    expect(rider.focused(), "Option1_0", "Tab from the pipes list")
    # The arrows select as they go and wrap within the group.
    for _ in range(3):
        rider.key("ArrowDown")
    expect(rider.checked("Option1"), 3, "three times Down")
    rider.key("ArrowDown")
    expect(rider.checked("Option1"), 0, "Down from the last choice")
    rider.key("ArrowUp")
    expect(rider.checked("Option1"), 3, "Up from the first choice")
    rider.key("Tab")
    expect(rider.focused(), "cmbAF", "Tab from the pipe condition")
    # Down opens the whole list, Down again marks its first entry, Enter chooses it.
    rider.key("ArrowDown")
    expect(rider.js("document.getElementById('cmbAF').getAttribute('aria-expanded')"), "true", "the list after Down")
    rider.key("ArrowDown")
    expect(rider.js("document.getElementById('cmbAF').getAttribute('aria-activedescendant')"), "cmbAF-0",
           "the entry marked")
    rider.key("Enter")
    expect(rider.js("[cmbAF.value, cmbAF.getAttribute('aria-expanded')]"), ["Stock Paper", "false"],
           "the list after Enter")
    # Enter in a field presses no button.
    told = rider.told()
    rider.key("Enter")
    expect([rider.result(), rider.told()], ["120", told], "the result after Enter in a field")
    rider.key("Tab")
    expect(rider.focused(), "chkDrilled", "Tab from the air filter")
    rider.key(" ")
    expect(rider.js("chkDrilled.checked"), True, "the check box after Space")
    rider.tab_to("cmdCalculate")
    rider.key("Enter")
    rider.wait_result("137", "Enter on Calculate")  # TOR +4, all baffles +8, drilled +5
    rider.key(" ")
    rider.page.wait_for("document.getElementById('announcer').textContent.includes('137')", 5, "Space on Calculate")
    rider.key("Tab", shift=True)
    expect(rider.focused(), "txtJets", "Shift+Tab from Calculate")
    rider.key("Enter")
    expect(rider.js("document.getElementById('breakdown').hidden"), False, "the breakdown after Enter on the result")
    rider.key("Tab", shift=True)
    expect(rider.focused(), "cmdReset", "Shift+Tab from the result")
    rider.key(" ")
    rider.wait_result("120", "Space on Reset")
    expect([rider.checked("Option1"), rider.js("chkDrilled.checked")], [0, False], "the choices after Reset")


def touch_case(metrics, least=44):
    def case(browser, url):
        rider = Rider(browser, url, metrics, touch=True)
        rider.fits()
        rider.targets(least)
        rider.bar_in_reach()
        small = rider.js("""[...document.querySelectorAll('label, legend, li, button, input, h2, p')]
            .filter(e => e.offsetParent && e.textContent.trim() && parseFloat(getComputedStyle(e).fontSize) < 16)
            .map(e => e.id || e.textContent.trim().slice(0, 20))""")
        check(not small, f"text under 16 px: {small}")
        expect(rider.js("document.querySelector('meta[name=viewport]').content.includes('user-scalable')"), False,
               "pinch-zoom allowed")
        whole_setup(rider, phone=True)
    return case


def case_typed_name(browser, url):
    """A tap on a list's field focuses it, so that the phone's keyboard opens, and the name
    typed there (as an on-screen keyboard sends it) counts when it is an entry."""
    rider = Rider(browser, url, PORTRAIT, touch=True)
    rider.choice("Option1", 3)
    rider.press("#cmbPipes")
    expect(rider.focused(), "cmbPipes", "the focus after a tap on the pipes field")
    expect(rider.js("cmbPipes.readOnly || cmbPipes.disabled || cmbPipes.inputMode === 'none'"), False,
           "the pipes field takes typing")
    rider.page.call("Input.insertText", text="TOR")
    expect(rider.checked("Option1"), 0, "the pipe condition once a name is typed")
    rider.choice("Option1", 3)
    rider.press("#cmbAF")
    expect(rider.focused(), "cmbAF", "the focus after a tap on the filter field")
    rider.page.call("Input.insertText", text="K&N Pods")
    rider.calculate("162", "typed TOR and K&N Pods with all baffles removed")
    # A name that is not exactly an entry counts for nothing, and the breakdown says so.
    rider.press("#cmbAF")
    rider.page.select_all()
    rider.page.call("Input.insertText", text="k&n pods")
    rider.calculate("132", "a filter name in other capitals")
    rider.press("#txtJets")
    lines = rider.js("[...document.querySelectorAll('#breakdown-lines .not-counted')].map(l => l.textContent)")
    check(any("k&n pods" in line for line in lines), f"the breakdown does not say the filter was not counted: {lines}")


def case_german(browser, url):
    rider = Rider(browser, url, DESKTOP, touch=False, language="de-DE")
    expect(rider.js("navigator.language"), "de-DE", "the browser's language")
    rider.choice("Option2", 1)
    rider.calculate("117,5", "TBS needles in a German browser")
    rider.choice("Option5", 1)
    rider.calculate("117", "TBS at 1000-2000 in a German browser")


def luminance(colour):
    def channel(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = colour
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b)


def case_dark(browser, url):
    rider = Rider(browser, url, PORTRAIT, touch=True, dark=True)
    colours = rider.js("""(() => { const rgb = (s) => s.match(/\\d+/g).slice(0, 3).map(Number);
        const c = (sel, p) => rgb(getComputedStyle(document.querySelector(sel))[p]);
        return {page: c('body', 'backgroundColor'), text: c('body', 'color'), panel: c('.group', 'backgroundColor'),
                legend: c('.group legend', 'color'), calc: c('#cmdCalculate', 'backgroundColor'),
                calcText: c('#cmdCalculate', 'color'), edge: c('.group', 'borderTopColor')}; })()""")
    check(luminance(colours["page"]) < 0.05, f"the page is not dark: {colours}")

    def contrast(a, b):
        la, lb = sorted((luminance(a), luminance(b)), reverse=True)
        return (la + 0.05) / (lb + 0.05)
    for fore, back, least in (("text", "page", 4.5), ("legend", "panel", 4.5), ("calcText", "calc", 4.5),
                              ("edge", "panel", 3), ("edge", "page", 3)):
        ratio = contrast(colours[fore], colours[back])
        check(ratio >= least, f"{fore} on {back} has contrast {ratio:.2f}, under {least}: {colours}")
    whole_setup(rider, phone=True)


def wait_offline_ready(rider):
    rider.page.wait_for("navigator.serviceWorker.controller !== null", 30, "the service worker to take the page")
    return rider.page.wait_for("""caches.keys().then(async (names) => {
        const own = names.filter(n => n.startsWith('tunewell ' + location.href.replace(/[^/]*$/, '') + ' '));
        if (own.length !== 1) return false; const kept = await (await caches.open(own[0])).keys();
        return kept.some(r => r.url.endsWith('tunewell.wasm')) && own[0]; })""", 30, "the site in the offline cache")


def case_offline(browser, site):
    with Server(site) as server:
        rider = Rider(browser, None, PORTRAIT, touch=True)
        rider.open(server.url)
        wait_offline_ready(rider)
        url = server.url
    rider.open(url)  # the server has stopped
    whole_setup(rider, phone=True)


def new_version(folder, old):
    """The site in `folder` as a new version of it would be, its page and worker saying so."""
    for name in ("index.html", "sw.js"):
        path = os.path.join(folder, name)
        with open(path, encoding="utf-8") as f:
            text = f.read()
        with open(path, "w", encoding="utf-8") as f:
            f.write(text.replace(old, old + ".1"))
        if os.path.exists(path + ".gz"):
            os.remove(path + ".gz")


def take_update(rider, url, old_cache):
    """Opens the page again; the new version is fetched whole beside the old and offered, the
    page keeping the old one until the rider takes it; or, when the browser found the old one
    unused for a moment as the page reloaded, it takes over at once. Either way the page
    reloads once into the new version and says so."""
    version = rider.js("document.documentElement.dataset.version")
    rider.open(url)
    newer = f"document.documentElement.dataset.version === {version + '.1'!r}"
    try:
        rider.page.wait_for(f"(window.tunewellPage && tunewellPage.updateOffered) || {newer}", 30,
                            "the page to offer the new version")
    except cdp.Timeout:
        workers = rider.js("""navigator.serviceWorker.getRegistration().then(r => r && [r.installing, r.waiting,
            r.active].map(w => w && w.state))""")
        again = rider.js("""navigator.serviceWorker.getRegistration().then(r => r.update().then(() => [r.installing,
            r.waiting].map(w => w && w.state), (e) => String(e)))""")
        text = rider.js("fetch('sw.js', {cache: 'no-store'}).then(r => r.text()).then(t => t.match(/version = .*/)[0])")
        raise Fail(f"no new version was offered or taken in 30 s; the workers (installing, waiting, active): {workers}; "
                   f"asked again: {again}; the host's worker has {text}")
    if rider.js("tunewellPage.updateOffered === true"):
        check(not rider.js("document.getElementById('update').hidden"), "the offer of the new version is not shown")
        expect(rider.js("document.documentElement.dataset.version"), version,
               "the version shown before the update is taken")
        rider.press("#update button")
    rider.page.wait_for(newer, 30, "the page to reload into the new version")
    rider.wait_running()
    rider.page.wait_for("tunewellPage.updateTold === true && !document.getElementById('update').hidden", 10,
                        "the page to say it is the new version")
    rider.press("#update button")
    new_cache = wait_offline_ready(rider)
    check(new_cache != old_cache and f" {version}.1-" in new_cache, f"the new cache is {new_cache!r}")
    return new_cache


def copy_site(site, root, folder):
    shutil.copytree(site, os.path.join(root, folder), dirs_exist_ok=True)


def case_update(browser, site):
    root = tempfile.mkdtemp(prefix="tunewell-site.")
    try:
        copy_site(site, root, "")
        with Server(root) as server:
            rider = Rider(browser, server.url, DESKTOP, touch=False)
            old = wait_offline_ready(rider)
            new_version(root, rider.js("document.documentElement.dataset.version"))
            take_update(rider, server.url, old)
            names = rider.js("caches.keys()")
            check(old not in names, f"the old version's cache is still there: {names}")
            whole_setup(rider, phone=False)
    finally:
        shutil.rmtree(root, ignore_errors=True)


def case_sub_path(browser, site):
    root = tempfile.mkdtemp(prefix="tunewell-site.")
    try:
        copy_site(site, root, "tools/jetting/tunewell")
        with Server(root) as server:
            url = server.url + "tools/jetting/tunewell/"
            rider = Rider(browser, url, PORTRAIT, touch=True)
            wait_offline_ready(rider)
            expect(rider.js("navigator.serviceWorker.controller.scriptURL"), url + "sw.js", "the worker's address")
            whole_setup(rider, phone=True)
    finally:
        shutil.rmtree(root, ignore_errors=True)


def case_two_copies(browser, site):
    """Copies at /a/ and /b/ of one host each keep their own cache; an update of one removes
    only its own old cache."""
    root = tempfile.mkdtemp(prefix="tunewell-site.")
    try:
        copy_site(site, root, "a")
        copy_site(site, root, "b")
        with Server(root) as server:
            rider = Rider(browser, server.url + "a/", DESKTOP, touch=False)
            cache_a = wait_offline_ready(rider)
            rider.open(server.url + "b/")
            cache_b = wait_offline_ready(rider)
            check(cache_a != cache_b, f"both copies share the cache {cache_a!r}")
            new_version(os.path.join(root, "b"), rider.js("document.documentElement.dataset.version"))
            take_update(rider, server.url + "b/", cache_b)
            names = rider.js("caches.keys()")
            check(cache_a in names and cache_b not in names, f"after /b/'s update the caches are {names}")
            rider.open(server.url + "a/")
            expect(wait_offline_ready(rider), cache_a, "/a/'s cache after /b/'s update")
            whole_setup(rider, phone=False)
    finally:
        shutil.rmtree(root, ignore_errors=True)


def case_installable(browser, url):
    """What Chromium needs to offer the site for the home screen, and nothing fetched from
    another host."""
    rider = Rider(browser, None, PORTRAIT, touch=True)
    rider.page.call("Network.enable")
    rider.open(url)
    wait_offline_ready(rider)
    errors = rider.page.call("Page.getInstallabilityErrors")["installabilityErrors"]
    expect(errors, [], "Chromium's installability errors")
    manifest = rider.page.call("Page.getAppManifest")
    expect(manifest.get("errors"), [], "the manifest's errors")
    policy = rider.js("document.querySelector('meta[http-equiv=Content-Security-Policy]').content")
    check("default-src 'none'" in policy and "'wasm-unsafe-eval'" in policy, f"the content security policy: {policy}")
    requested = [e["params"]["request"]["url"] for e in browser.events
                 if e.get("method") == "Network.requestWillBeSent"]
    check(requested, "no request was seen")
    foreign = [u for u in requested if not u.startswith(url) and not u.startswith("data:")]
    expect(foreign, [], "what the page fetched from elsewhere")
    violations = [e for e in browser.events if e.get("method") == "Runtime.consoleAPICalled"
                  and e["params"]["type"] in ("error", "warning")]
    expect([v["params"]["args"][0].get("value") for v in violations], [], "the console's errors and warnings")


def case_no_webassembly(browser, url):
    """A browser without WebAssembly (turned off by a policy, say) shows the form and says
    plainly that it cannot calculate, rather than leaving buttons that do nothing unexplained."""
    browser.page.call("Page.addScriptToEvaluateOnNewDocument", source="delete globalThis.WebAssembly")
    rider = Rider(browser, None, PORTRAIT, touch=True)
    rider.page.navigate(url)
    state = rider.page.wait_for("window.tunewellPage && tunewellPage.state !== 'loading' && tunewellPage.state", 30,
                                "the page to give up")
    expect(state, "failed", "the page's state without WebAssembly")
    note = rider.js("document.getElementById('update').hidden ? null : document.getElementById('update').textContent")
    check(note and "could not start" in note, f"the page says nothing of it: {note!r}")


CASES = {
    "no-webassembly": case_no_webassembly,
    "desktop-mouse": case_desktop_mouse,
    "keyboard": case_keyboard,
    "phone-portrait-touch": touch_case(PORTRAIT),
    "phone-landscape-touch": touch_case(LANDSCAPE),
    "phone-narrow": touch_case(NARROW),
    "typed-name": case_typed_name,
    "german": case_german,
    "dark": case_dark,
    "installable": case_installable,
}
OWN_SERVER = {"offline": case_offline, "update": case_update, "sub-path": case_sub_path, "two-copies": case_two_copies}


def main():
    name, site = sys.argv[1:3]
    try:
        browser = cdp.Browser()
    except (cdp.BrowserGone, cdp.Timeout, OSError) as failure:
        print(f"FAIL {name}: Chromium did not start: {failure}")
        return 1
    with browser:
        try:
            if name in OWN_SERVER:
                OWN_SERVER[name](browser, site)
            else:
                with Server(site) as server:
                    CASES[name](browser, server.url)
        except (Fail, cdp.Timeout, cdp.BrowserGone) as failure:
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
