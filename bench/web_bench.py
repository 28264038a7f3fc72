#!/usr/bin/python3
"""The site's size per part and its time to the first frame in headless Chromium.

    /usr/bin/python3 bench/web_bench.py build/web/site [--runs N]

Sizes: every file the service worker keeps, as served plain and as its gzip copy, and the
program's WebAssembly sections (code, data, the rest). Time: from navigation to the first
frame after the program's window is shown (the page's tunewellPage.firstFrame, on the
navigation's clock), with a fresh profile and so an empty cache each run, served from
127.0.0.1; then again over an emulated 20 Mbit/s link with 40 ms latency. Medians and
quartiles; the machine's load moves them, so compare runs made together.
"""

import argparse
import os
import re
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import cdp  # noqa: E402
from serve import Server  # noqa: E402


def leb128(data, at):
    value = shift = 0
    while True:
        byte = data[at]
        at += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if byte < 0x80:
            return value, at


def wasm_sections(path):
    names = {1: "type", 2: "import", 3: "function", 5: "memory", 6: "global", 7: "export", 10: "code", 11: "data"}
    data = open(path, "rb").read()
    sizes, at = {}, 8
    while at < len(data):
        kind = data[at]
        size, at = leb128(data, at + 1)
        name = names.get(kind, "other")
        sizes[name] = sizes.get(name, 0) + size
        at += size
    return sizes


def sizes(site):
    files = re.search(r"const files = \[(.*?)\];", open(os.path.join(site, "sw.js")).read()).group(1)
    files = [f.strip().strip('"') for f in files.split(",")]
    files = [f for f in files if f != "./"] + ["sw.js"]
    print(f"{'file':34} {'bytes':>10} {'gzip':>10}")
    total = total_gz = 0
    for name in files:
        path = os.path.join(site, name)
        plain = os.path.getsize(path)
        gz = os.path.getsize(path + ".gz") if os.path.exists(path + ".gz") else plain
        total, total_gz = total + plain, total_gz + gz
        print(f"{name:34} {plain:>10} {gz:>10}")
    print(f"{'all':34} {total:>10} {total_gz:>10}")
    print("\ntunewell.wasm by section:")
    for name, size in sorted(wasm_sections(os.path.join(site, "tunewell.wasm")).items(), key=lambda i: -i[1]):
        print(f"  {name:12} {size:>10}")


def first_frames(site, runs, network=None):
    times = []
    with Server(site) as server:
        for _ in range(runs):
            with cdp.Browser() as browser:
                page = browser.page
                page.call("Emulation.setDeviceMetricsOverride", width=1000, height=700, deviceScaleFactor=1,
                          mobile=False)
                if network:
                    page.call("Network.enable")
                    page.call("Network.emulateNetworkConditions", offline=False, **network)
                page.navigate(server.url)
                times.append(page.wait_for("window.tunewellPage && tunewellPage.firstFrame", 120, "the first frame"))
    quartiles = statistics.quantiles(times, n=4) if len(times) > 1 else [times[0]] * 3
    return quartiles


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site")
    parser.add_argument("--runs", type=int, default=10)
    options = parser.parse_args()
    sizes(options.site)
    print(f"\nFirst frame after navigation, {options.runs} runs, ms (25% / median / 75%):")
    q = first_frames(options.site, options.runs)
    print(f"  local server            {q[0]:8.0f} {q[1]:8.0f} {q[2]:8.0f}")
    slow = dict(latency=40, downloadThroughput=20e6 / 8, uploadThroughput=5e6 / 8)
    q = first_frames(options.site, max(options.runs // 3, 2), slow)
    print(f"  20 Mbit/s, 40 ms        {q[0]:8.0f} {q[1]:8.0f} {q[2]:8.0f}")


if __name__ == "__main__":
    main()
