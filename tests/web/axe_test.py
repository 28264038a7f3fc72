"""axe-core's accessibility rules (WCAG 2.2 A and AA, and its best practices) over the page in
headless Chromium, at a desktop's and a phone's size, light and dark: as it opens, then with a
result's breakdown shown and a list open.

    axe_test.py CASE SITE_FOLDER AXE_SCRIPT      CASE: desktop-light, desktop-dark, phone-light, phone-dark
Exits 77 (a skip) when AXE_SCRIPT is missing: ./scripts/web --test installs it from npm.
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import site_test  # noqa: E402
from serve import Server  # noqa: E402

TAGS = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22aa", "best-practice"]


def violations(rider):
    found = rider.js(f"axe.run(document, {{runOnly: {{type: 'tag', values: {json.dumps(TAGS)}}}, resultTypes: ['violations']}})"
                     ".then(r => r.violations.map(v => ({id: v.id, help: v.help, "
                     "nodes: v.nodes.map(n => n.target.join(' ') + ': ' + n.failureSummary)})))")
    return found


def main():
    name, site, axe = sys.argv[1:4]
    if not os.path.exists(axe):
        print(f"SKIP {name}: {axe} is missing; ./scripts/web --test installs it (npm ci in tests/web/tools)")
        return 77
    size, scheme = name.split("-")
    metrics = site_test.DESKTOP if size == "desktop" else site_test.PORTRAIT
    try:
        browser = cdp.Browser()
    except (cdp.BrowserGone, cdp.Timeout, OSError) as failure:
        print(f"FAIL {name}: Chromium did not start: {failure}")
        return 1
    with browser, Server(site) as server:
        try:
            rider = site_test.Rider(browser, server.url, metrics, touch=size == "phone", dark=scheme == "dark")
            with open(axe, encoding="utf-8") as f:
                rider.js(f.read() + ";true")
            problems = []
            for state in ("as it opens", "with the breakdown shown and a list open"):
                if state != "as it opens":
                    rider.choose_entry("cmbPipes", "TOR")
                    rider.calculate("124", "TOR")
                    rider.press("#txtJets")
                    rider.press("#cmbAF + button")
                for v in violations(rider):
                    problems.append(f"{state}: {v['id']} ({v['help']}): " + "; ".join(v["nodes"][:4]))
            if problems:
                print(f"FAIL {name}: axe-core found:\n  " + "\n  ".join(problems))
                return 1
        except (site_test.Fail, cdp.Timeout, cdp.BrowserGone) as failure:
            print(f"FAIL {name}: {failure}")
            return 1
    print(f"PASS {name}: no violation of {', '.join(TAGS)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
