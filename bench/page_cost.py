#!/usr/bin/env python3
"""The page's figures in headless Chromium, one "name value" line each:

    bench/page_cost.py --site DIR --tones TONES_BIN [--seconds N] [--frames N]

speed_monitor, speed_tones   multiples of real time, frames run flat out (best of three)
cpu_browser, cpu_frames      at 60 frames per second with the sound on, over N seconds: the
                             browser's processes' share of one core, and the page's frame work's
latency_ms                   how far the sound runs behind the machine, at the end of that run
wasm_bytes, js_bytes, html_bytes  the page's files (HTML with its style sheet)
load_ms                      from the start of a load from localhost until the machine runs
                             (best of five, each in a new profile)
Exit code 77: no browser or driver.
"""

import argparse
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import browser  # noqa: E402

TICKS_PER_SECOND = os.sysconf("SC_CLK_TCK")


def descendants(root):
    """Every process under root, from /proc."""
    parents = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as file:
                    parents[int(entry)] = int(file.read().rsplit(")", 1)[1].split()[1])
            except OSError:
                continue
    found, frontier = set(), {root}
    while frontier:
        frontier = {pid for pid, parent in parents.items() if parent in frontier} - found
        found |= frontier
    return found


def cpu_seconds(pids):
    total = 0
    for pid in pids:
        try:
            with open(f"/proc/{pid}/stat") as file:
                fields = file.read().rsplit(")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])
        except OSError:
            continue
    return total / TICKS_PER_SECOND


def open_page(page, base_url):
    page.open(base_url + "index.html")
    page.wait_for("return window.pellanvortixTest !== undefined")


def speed(page, frames):
    page.run("pellanvortixTest.runFrames(1, true)")
    return max(page.run("return pellanvortixTest.speed(arguments[0])", frames) for _ in range(3))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--site", required=True)
    parser.add_argument("--tones", required=True)
    parser.add_argument("--seconds", type=int, default=20)
    parser.add_argument("--frames", type=int, default=10000)
    options = parser.parse_args()
    chromium, chromedriver = browser.chromium_path(), browser.chromedriver_path()
    if not chromium or not chromedriver:
        print("skipped: no chromium and chromedriver", file=sys.stderr)
        return 77

    sizes = {"wasm_bytes": 0, "js_bytes": 0, "html_bytes": 0}
    for name in os.listdir(options.site):
        kind = {".wasm": "wasm_bytes", ".js": "js_bytes", ".html": "html_bytes", ".css": "html_bytes"}
        key = kind.get(os.path.splitext(name)[1])
        if key:
            sizes[key] += os.path.getsize(os.path.join(options.site, name))

    with browser.static_server(options.site) as base_url:
        with browser.Browser(chromium, chromedriver) as page:
            open_page(page, base_url)
            print(f"speed_monitor {speed(page, options.frames):.1f}")
            page.send_file("#ipl-file", os.path.abspath(options.tones))
            print(f"speed_tones {speed(page, options.frames):.1f}")

            # Paced, with the sound started as a click starts it.
            open_page(page, base_url)
            page.click("#screen")
            page.wait_for("return pellanvortixTest.audioRunning()", 10)
            time.sleep(2)
            processes = descendants(page.driver.pid)
            busy_before = page.run("return pellanvortixTest.busyMilliseconds()")
            cpu_before, started = cpu_seconds(processes), time.monotonic()
            time.sleep(options.seconds)
            cpu_after, wall = cpu_seconds(processes), time.monotonic() - started
            busy_after = page.run("return pellanvortixTest.busyMilliseconds()")
            print(f"cpu_browser {100 * (cpu_after - cpu_before) / wall:.1f}")
            print(f"cpu_frames {100 * (busy_after - busy_before) / 1000 / wall:.1f}")
            print(f"latency_ms {1000 * page.run('return pellanvortixTest.latencySeconds()'):.0f}")

        loads = []
        for _ in range(5):
            with browser.Browser(chromium, chromedriver) as page:
                open_page(page, base_url)
                loads.append(page.wait_for(
                    "const mark = performance.getEntriesByName('pellanvortix-running')[0];"
                    "return mark && mark.startTime"))
    for key, value in sizes.items():
        print(f"{key} {value}")
    print(f"load_ms {min(loads):.0f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
