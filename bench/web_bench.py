#!/usr/bin/python3
"""The site's budgets: its size, how soon the form can be used, how long Calculate takes in the
page, and Lighthouse's phone audit.

    /usr/bin/python3 bench/web_bench.py build/web/site [--runs N] [--lighthouse NODE_MODULES]

Sizes: every file of the first load (what the page, its manifest and its worker fetch), plain
and gzipped. Time: from navigation to the first paint (the form's controls are in the page's
HTML, so they are usable from it on) and to the module being ready (the page answers
Calculate from then on; a press before is kept and answered then), in headless Chromium with
a fresh profile each run, from 127.0.0.1 and over an emulated 1.6 Mbit/s link with 150 ms
latency, the files served gzipped as a host would. Calculate: the press's whole handler,
form and page update, averaged over 2000 presses. Lighthouse (12.2.3 from npm, as
./scripts/web --test installs it) on Debian's Chromium, its default phone profile. Medians
and quartiles; the machine's load moves them, so compare runs made together.
"""

import argparse
import http.server
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import cdp  # noqa: E402
import serve  # noqa: E402


class Gzipped(serve.Handler):
    """Serves FILE.gz for FILE with Content-Encoding: gzip where the browser takes it."""

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if "gzip" in self.headers.get("Accept-Encoding", "") and os.path.exists(path + ".gz"):
            body = open(path + ".gz", "rb")
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            self.send_header("Content-Encoding", "gzip")
            self.send_header("Content-Length", str(os.fstat(body.fileno()).st_size))
            self.end_headers()
            return body
        return super().send_head()


def first_load(site):
    """The files of the first load: the page's, and what its worker keeps."""
    files = json.loads(re.search(r"const files = (\[.*?\]);", open(os.path.join(site, "sw.js")).read()).group(1))
    return [f for f in files if f != "./"] + ["sw.js"]


def sizes(site):
    print(f"{'file':34} {'bytes':>10} {'gzip':>10}")
    total = total_gz = 0
    for name in first_load(site):
        path = os.path.join(site, name)
        plain = os.path.getsize(path)
        gz = os.path.getsize(path + ".gz") if os.path.exists(path + ".gz") else plain
        total, total_gz = total + plain, total_gz + gz
        print(f"{name:34} {plain:>10} {gz:>10}")
    print(f"{'first load':34} {total:>10} {total_gz:>10}   (budget: 60 KB = 61440 gzipped)")


def timings(site, runs, network=None):
    paint, ready = [], []
    with serve.Server(site) as server:
        server.httpd.RequestHandlerClass = lambda *a, **k: Gzipped(*a, directory=site, **k)
        for _ in range(runs):
            with cdp.Browser() as browser:
                page = browser.page
                page.call("Emulation.setDeviceMetricsOverride", width=390, height=844, deviceScaleFactor=3, mobile=True)
                if network:
                    page.call("Network.enable")
                    page.call("Network.emulateNetworkConditions", offline=False, **network)
                page.navigate(server.url)
                ready.append(page.wait_for("window.tunewellPage && tunewellPage.ready", 60, "the form's module"))
                paint.append(page.wait_for("(performance.getEntriesByName('first-contentful-paint')[0] || {}).startTime",
                                           10, "the first paint"))
    quartiles = (lambda t: statistics.quantiles(t, n=4) if len(t) > 1 else [t[0]] * 3)
    return quartiles(paint), quartiles(ready)


def calculate_time(site):
    with serve.Server(site) as server, cdp.Browser() as browser:
        page = browser.page
        page.navigate(server.url)
        page.wait_for("window.tunewellPage && tunewellPage.state === 'running'", 30, "the page")
        page.evaluate("document.getElementById('Option2_1').click(); document.getElementById('Option5_3').click(); true")
        return page.evaluate("""(() => { const b = document.getElementById('cmdCalculate'); for (let i = 0; i < 200; i++) b.click();
            const t0 = performance.now(); for (let i = 0; i < 2000; i++) b.click();
            return (performance.now() - t0) / 2000 * 1000; })()""")


def lighthouse(site, modules):
    cli = os.path.join(modules, "lighthouse", "cli", "index.js")
    if not os.path.exists(cli):
        print(f"\nLighthouse: {cli} is missing; ./scripts/web --test installs it")
        return
    out = tempfile.mkdtemp(prefix="tunewell-lighthouse.")
    flags = "--headless --no-first-run --disable-gpu" + (" --no-sandbox" if os.geteuid() == 0 else "")
    with serve.Server(site) as server:
        server.httpd.RequestHandlerClass = lambda *a, **k: Gzipped(*a, directory=site, **k)
        report = os.path.join(out, "report.json")
        subprocess.run(["node", cli, server.url, "--quiet", "--chrome-path=/usr/bin/chromium", f"--chrome-flags={flags}",
                        "--only-categories=performance,accessibility,best-practices", "--output=json",
                        f"--output-path={report}"], check=True, env={**os.environ, "HOME": out})
    result = json.load(open(report))
    print(f"\nLighthouse {result['lighthouseVersion']}, {result['configSettings']['formFactor']} profile:")
    for key, category in result["categories"].items():
        print(f"  {category['title']:16} {round(category['score'] * 100):4}")
        for ref in category["auditRefs"]:
            audit = result["audits"][ref["id"]]
            if ref["weight"] and audit.get("score") is not None and audit["score"] < 1:
                print(f"      {audit['title']}: {audit.get('displayValue', audit['score'])}")
    for metric in ("first-contentful-paint", "largest-contentful-paint", "total-blocking-time", "cumulative-layout-shift"):
        print(f"  {result['audits'][metric]['title']:28} {result['audits'][metric]['displayValue']}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site")
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--lighthouse", metavar="NODE_MODULES", help="where npm ci put Lighthouse")
    options = parser.parse_args()
    sizes(options.site)
    print(f"\nFrom navigation, a 390 px phone, {options.runs} runs, ms (25% / median / 75%):")
    slow = dict(latency=150, downloadThroughput=1.6e6 / 8, uploadThroughput=0.75e6 / 8)
    for what, network, runs in (("local server", None, options.runs),
                                ("1.6 Mbit/s, 150 ms", slow, max(options.runs // 2, 2))):
        paint, ready = timings(options.site, runs, network)
        print(f"  {what:20} first paint {paint[0]:6.0f} {paint[1]:6.0f} {paint[2]:6.0f}"
              f"   module ready {ready[0]:6.0f} {ready[1]:6.0f} {ready[2]:6.0f}")
    print(f"\nCalculate in the page (the press's whole handler): {calculate_time(options.site):.1f} us")
    if options.lighthouse:
        lighthouse(options.site, options.lighthouse)


if __name__ == "__main__":
    main()
