#!/usr/bin/env python3
"""The page's figures in headless Chromium, one "name value" line each:

    bench/page_cost.py --site DIR --tones TONES_BIN --recording WAV [--seconds N] [--frames N]

speed_monitor, speed_tones   multiples of real time, frames run flat out (best of three)
cpu_browser, cpu_frames      at 60 frames per second with the sound on, over N seconds: the
                             browser's processes' share of one core, and the page's frame work's
latency_ms                   how far the sound runs behind the machine, at the end of that run
state_bytes, state_save_ms, state_load_ms  a state of the idle monitor: its size, and the
                             machine's part of saving and loading it (the mean of 50)
tape_decode                  seconds of the recording per second, from its bytes to the read
                             tape (best of three)
wasm_bytes, js_bytes, html_bytes  the page's files (HTML with its style sheet)
load_ms                      from the start of a load from localhost until the machine runs
                             (best of five, each in a new profile)
Exit code 77: no browser or driver.
"""

import argparse
import os
import shutil
import sys
import tempfile
import time
import wave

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
    parser.add_argument("--recording", required=True)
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

    with wave.open(options.recording) as recording:
        recording_seconds = recording.getnframes() / recording.getframerate()
    with tempfile.TemporaryDirectory() as folder:
        site = os.path.join(folder, "site")
        shutil.copytree(options.site, site)
        shutil.copy(options.recording, os.path.join(site, "bench.wav"))
        with browser.static_server(site) as base_url:
            figures = measure(options, chromium, chromedriver, base_url, recording_seconds)
    if figures is None:
        print(f"{options.recording} holds no readable record", file=sys.stderr)
        return 1
    for key, value in {**figures, **sizes}.items():
        print(f"{key} {value}")
    return 0


def measure(options, chromium, chromedriver, base_url, recording_seconds):
    """The figures in the order printed; None when the recording holds no record."""
    figures = {}
    with browser.Browser(chromium, chromedriver) as page:
        open_page(page, base_url)
        page.run("pellanvortixTest.runFrames(150, true)")
        states = page.run("return pellanvortixTest.stateCost(50)")
        figures["state_bytes"] = states["bytes"]
        figures["state_save_ms"] = f"{states['saveMs']:.2f}"
        figures["state_load_ms"] = f"{states['loadMs']:.2f}"
        decodes = [page.run_async("pellanvortixTest.recordingCost('bench.wav').then(arguments[arguments.length - 1])")
                   for _ in range(3)]
        if any(decode["records"] == 0 for decode in decodes):
            return None
        figures["tape_decode"] = f"{recording_seconds * 1000 / min(d['ms'] for d in decodes):.0f}"

        open_page(page, base_url)
        figures["speed_monitor"] = f"{speed(page, options.frames):.1f}"
        page.send_file("#ipl-file", os.path.abspath(options.tones))
        figures["speed_tones"] = f"{speed(page, options.frames):.1f}"

        # Paced, with the sound started as a click starts it.
        open_page(page, base_url)
        page.click("#screen")
        page.wait_for("return pellanvortixTest.audioRunning()", 10)
        time.sleep(2)
        processes = {page.chromium_process.pid} | descendants(page.chromium_process.pid)
        busy_before = page.run("return pellanvortixTest.busyMilliseconds()")
        cpu_before, started = cpu_seconds(processes), time.monotonic()
        time.sleep(options.seconds)
        cpu_after, wall = cpu_seconds(processes), time.monotonic() - started
        busy_after = page.run("return pellanvortixTest.busyMilliseconds()")
        figures["cpu_browser"] = f"{100 * (cpu_after - cpu_before) / wall:.1f}"
        figures["cpu_frames"] = f"{100 * (busy_after - busy_before) / 1000 / wall:.1f}"
        figures["latency_ms"] = f"{1000 * page.run('return pellanvortixTest.latencySeconds()'):.0f}"

    loads = []
    for _ in range(5):
        with browser.Browser(chromium, chromedriver) as page:
            open_page(page, base_url)
            loads.append(page.wait_for(
                "const mark = performance.getEntriesByName('pellanvortix-running')[0];"
                "return mark && mark.startTime"))
    figures["load_ms"] = f"{min(loads):.0f}"
    return figures


if __name__ == "__main__":
    sys.exit(main())
