"""Starts the real Orca for one test, as its launcher (/usr/bin/orca) does, less what reaches
beyond the test: the launcher refuses to start while any other Orca of the same user runs on
the machine (it asks `pgrep -u UID -x orca`), kills them all with --replace, and names its own
process "orca", so that another launcher's check finds it. Started from here, Orca asks about
no other and keeps its interpreter's name: a developer's Orca or another suite's can neither
block this one nor be blocked or killed by it. Everything else of the test's Orca (its
session bus, accessibility bus, settings and speech) is private to the test already.

    orca_private.py DEBUG_FILE

Orca writes everything it does, speech included, to DEBUG_FILE, a line at a time, so that the
test reads each line as soon as Orca has spoken it. Exits with Orca's own status.
"""
import sys

from orca import debug


def main(args):
    if len(args) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    # As the launcher's --debug-file does, but line-buffered.
    debug.debugLevel = debug.LEVEL_ALL
    debug.eventDebugLevel = debug.LEVEL_OFF
    debug.debugFile = open(args[0], "w", buffering=1, encoding="utf-8")

    from orca import orca
    manager = orca.getSettingsManager()
    if not manager:
        print("orca_private: Orca has no settings manager", file=sys.stderr)
        return 1
    manager.activate(None, {})
    sys.path.insert(0, manager.getPrefsDir())
    return orca.main()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
