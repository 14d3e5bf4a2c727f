#!/usr/bin/env python3
"""The page in headless Chromium: one case a run, named on the command line.

    page_test.py --site DIR --runner PATH --tape-tool PATH --rom-dir DIR --programs DIR CASE

start      the page loads with no console error, shows its screen at a whole scale, and after
           the monitor's start its canvas holds the picture pellanvortix-run takes of the same frame
keys       keys typed faster than the machine scans them (the two Shift keys among them, and the
           on-screen keyboard) reach the monitor in order, and a key held when the page loses the
           focus is let go
tape_input a tape chosen through the file input loads and runs with L
sound      that program's tone comes out of the audio worklet at its pitch
drop       a tape dropped on the page loads
wav        a WAV recording of the tape (from pellanvortix-tape convert) is decoded and loads;
           recordings with no readable record are refused with the reason, leaving no tape
save       what the monitor saves is offered as the download of the save tape
settings   the clock and the volume chosen are there again when the page is opened anew
states     a state saved (button or keypad *) comes back after a reset and in a later visit (button
           or keypad /), the newest in place of the one before
state_refused  with nothing saved, a damaged, cut or foreign state, or a state of other ROM images,
           Load state says why and leaves the machine running on as it was
roms       an IPL.ROM of the user's own starts the machine anew; an empty one is refused; the
           built-in ones come back
parameter  ?tape= loads a tape beside the page, and refuses any other
Exit code 77: no browser or driver to run them with.
"""

import argparse
import base64
import contextlib
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import urllib.parse
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402

SKIPPED = 77
WIDTH, HEIGHT = 320, 200
TONE_HZ = 894886.25 / 1000


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


# --- what the tests compare with ---------------------------------------------------------------

def read_png_rgb(path):
    """The pixels of an 8-bit RGB PNG without interlacing, as bytes, top row first."""
    with open(path, "rb") as file:
        data = file.read()
    check(data[:8] == b"\x89PNG\r\n\x1a\n", f"{path} is no PNG")
    position, chunks, header = 8, [], None
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks.append(body)
        position += 12 + length
    width, height, depth, colour, _, _, interlace = header
    check(depth == 8 and colour == 2 and interlace == 0, f"{path}: not 8-bit RGB without interlacing")
    raw = zlib.decompress(b"".join(chunks))
    stride, pixels, previous = width * 3, bytearray(), bytearray(width * 3)
    for row in range(height):
        kind = raw[row * (stride + 1)]
        line = bytearray(raw[row * (stride + 1) + 1:(row + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - 3] if i >= 3 else 0
            up = previous[i]
            corner = previous[i - 3] if i >= 3 else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                estimate = left + up - corner
                a, b, c = abs(estimate - left), abs(estimate - up), abs(estimate - corner)
                line[i] = (line[i] + (left if a <= b and a <= c else up if b <= c else corner)) & 0xFF
        pixels += line
        previous = line
    return bytes(pixels)


def screen_line(codes):
    """A row of display codes as text: letters, digits and blanks; anything else as '~'."""
    def character(code):
        if code == 0x00:
            return " "
        if 0x01 <= code <= 0x1A:
            return chr(ord("A") + code - 1)
        if 0x20 <= code <= 0x29:
            return chr(ord("0") + code - 0x20)
        return "~"
    return "".join(map(character, codes)).rstrip()


def tape_record(name, load, execute, data):
    """One MZT record: a machine-code program's header, then its data."""
    header = bytearray(128)
    header[0] = 0x01
    header[1:18] = name.encode().ljust(17, b"\r")[:17]
    header[0x12:0x18] = struct.pack("<HHH", len(data), load, execute)
    return bytes(header) + data


def wav_file(format_code, bits, samples):
    """A mono 48 kHz WAV file of the format code, sample size and sample bytes given."""
    block = bits // 8
    fmt = struct.pack("<HHIIHH", format_code, 1, 48000, 48000 * block, block, bits)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(samples)) + samples
    return b"RIFF" + struct.pack("<I", len(body)) + body


def longest_run(flags):
    """Where the longest run of 1s starts, and its length."""
    best, start = (0, 0), None
    for i, flag in enumerate(list(flags) + [0]):
        if flag and start is None:
            start = i
        elif not flag and start is not None:
            best = max(best, (i - start, start))
            start = None
    return best[1], best[0]


def zero_crossing_frequency(samples, rate):
    """From the first to the last rising crossing of zero, with the crossings interpolated."""
    rising = [i + samples[i] / (samples[i] - samples[i + 1])
              for i in range(len(samples) - 1) if samples[i] < 0 <= samples[i + 1]]
    check(len(rising) > 10, f"the output hardly crosses zero ({len(rising)} times): no tone")
    return (len(rising) - 1) * rate / (rising[-1] - rising[0])


# --- the cases ---------------------------------------------------------------------------------

class PageTest:
    def __init__(self, options, page, base_url, tone_tape):
        self.options = options
        self.page = page
        self.base_url = base_url
        self.tone_tape = tone_tape

    def open(self, query=""):
        """Opens the page and waits for the monitor's first prompt, '*' under its banner."""
        self.page.open(self.base_url + "index.html" + query)
        self.page.wait_for("return window.pellanvortixTest !== undefined")
        self.page.wait_for("return pellanvortixTest.textRows()[1][0] === 0x6B")

    def rows(self):
        return [screen_line(row) for row in self.page.run("return pellanvortixTest.textRows()")]

    def wait_for_line(self, text, timeout=20):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if any(text in line for line in self.rows()):
                return
            time.sleep(0.1)
        raise Failure(f"no line with {text!r} on the screen:\n" + "\n".join(self.rows()))

    def type(self, text):
        """Each character as its key pressed and let go at once: the page spaces the events out."""
        events = []
        for character in text:
            key = "\ue006" if character == "\n" else character
            events += [("down", key), ("up", key)]
        self.page.keys(events)

    def errors(self, levels=("SEVERE",)):
        return [entry["message"] for entry in self.page.console() if entry["level"] in levels]

    def check_no_console_errors(self, levels=("SEVERE",)):
        errors = self.errors(levels)
        check(not errors, "the console has:\n" + "\n".join(errors))

    def load_tone_and_run(self):
        self.page.wait_for("return pellanvortixTest.notices().some(n => n.includes('inserted'))")
        self.type("l\n")
        self.wait_for_line("TONE 1000", 20)

    def case_start(self):
        self.open()
        frames = 150
        self.page.run("pellanvortixTest.runFrames(arguments[0], true)", frames)
        canvas = base64.b64decode(self.page.run("return pellanvortixTest.canvasPixels()"))
        with tempfile.TemporaryDirectory() as folder:
            for name in ("IPL.ROM", "FONT.ROM"):
                shutil.copy(os.path.join(self.options.rom_dir, name), folder)
            shot = os.path.join(folder, "screen.png")
            subprocess.run([self.options.runner, "--dir", folder, "--frames", str(frames), "--screenshot", shot],
                           check=True)
            expected = read_png_rgb(shot)
        rgb = bytes(b for i, b in enumerate(canvas) if i % 4 != 3)
        check(all(canvas[i] == 0xFF for i in range(3, len(canvas), 4)), "the canvas is not opaque")
        differing = sum(rgb[i:i + 3] != expected[i:i + 3] for i in range(0, len(rgb), 3))
        check(differing == 0, f"{differing} of {WIDTH * HEIGHT} pixels differ from the runner's frame {frames}")
        check(any(expected[i] != expected[0] for i in range(len(expected))), "the runner's picture is blank")
        scale = self.page.run(
            "const box = document.getElementById('screen').getBoundingClientRect();"
            "return [box.width * devicePixelRatio / 320, box.height * devicePixelRatio / 200,"
            " getComputedStyle(document.getElementById('screen')).imageRendering]")
        check(scale[0] == scale[1] and scale[0] == int(scale[0]) and scale[0] >= 1,
              f"the screen is not shown at a whole scale: {scale}")
        check(scale[2] == "pixelated", f"the screen is smoothed: image-rendering {scale[2]}")
        self.check_no_console_errors(("SEVERE", "WARNING"))

    def case_keys(self):
        self.open()
        with open(os.path.join(self.options.rom_dir, "IPL.ROM"), "rb") as file:
            first = file.read(8)
        self.type("d0000 0010")
        # Return from the on-screen keyboard, a quick tap.
        self.page.click("#touch-toggle")
        button = self.page.element('#touch-keyboard [data-code="Enter"]')
        origin = {"element-6066-11e4-a52e-4f735466cecf": button}
        self.page.command("POST", "/actions", {"actions": [{
            "type": "pointer", "id": "finger", "parameters": {"pointerType": "touch"}, "actions": [
                {"type": "pointerMove", "origin": origin, "x": 0, "y": 0},
                {"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0}]}]})
        self.page.command("DELETE", "/actions")
        self.wait_for_line("0000 " + " ".join(f"{b:02X}" for b in first))
        # Left Shift is the symbol shift (with E: the digit 3); right Shift the machine's SHIFT.
        self.page.run("document.getElementById('screen').focus()")
        self.page.keys([("down", "\ue008"), ("down", "e"), ("up", "e"), ("up", "\ue008"),
                        ("down", "\ue050"), ("down", "e"), ("up", "e"), ("up", "\ue050")])
        typed = None
        for _ in range(50):
            rows = self.page.run("return pellanvortixTest.textRows()")
            typed = next((row for row in rows if row[0] == 0x6B and row[1] == 0x23), None)  # "*3"
            if typed and typed[2] != 0:
                break
            time.sleep(0.1)
        check(typed is not None, "left Shift+E did not type 3:\n" + "\n".join(self.rows()))
        check(typed[2] not in (0x00, 0x05, 0x23), f"right Shift+E typed display code {typed[2]:02X}, not lower case")
        # A key held while the page loses the focus is let go: the monitor's repeat stops.
        x_count = lambda: sum(row.count(0x18) for row in self.page.run("return pellanvortixTest.textRows()"))
        self.page.command("POST", "/actions", {"actions": [{"type": "key", "id": "keyboard",
                                                           "actions": [{"type": "keyDown", "value": "x"}]}]})
        deadline = time.monotonic() + 10
        while x_count() < 3 and time.monotonic() < deadline:
            time.sleep(0.05)
        check(x_count() >= 3, "a held X does not repeat")
        self.page.run("window.dispatchEvent(new Event('blur'))")
        time.sleep(0.3)
        after_blur = x_count()
        time.sleep(0.7)
        check(x_count() == after_blur, f"X still repeats after the focus left: {after_blur}, then {x_count()}")
        self.page.command("DELETE", "/actions")
        self.check_no_console_errors()

    def case_tape_input(self):
        self.open()
        self.page.send_file("#tape-file", self.tone_tape)
        self.load_tone_and_run()
        self.check_no_console_errors()

    def case_sound(self):
        self.case_tape_input()
        self.page.wait_for("return pellanvortixTest.audioRunning()", 10)
        time.sleep(1.0)
        tap = self.page.run_async("pellanvortixTest.audioTap(1).then(arguments[arguments.length - 1])")
        samples, rate = tap["samples"], tap["sampleRate"]
        # A busy machine may leave the worklet waiting for samples now and then: the pitch is
        # measured over the longest stretch played without a gap.
        start, length = longest_run(tap["continuous"])
        print(f"the longest stretch without a gap: {length / rate:.2f} s of the last second")
        check(length >= rate // 5, f"the sound had gaps at least every {length / rate:.3f} s")
        stretch = samples[start:start + length]
        check(max(stretch) > 0.1, f"the worklet's output is silent (peak {max(stretch):.3f})")
        frequency = zero_crossing_frequency(stretch, rate)
        error = abs(frequency - TONE_HZ) / TONE_HZ
        print(f"the tone comes out at {frequency:.2f} Hz ({TONE_HZ:.2f} Hz expected)")
        check(error < 0.005, f"the tone comes out at {frequency:.2f} Hz, not {TONE_HZ:.2f} Hz")

    def drop(self, name, data):
        self.page.run(
            "const bytes = Uint8Array.from(atob(arguments[0]), c => c.charCodeAt(0));"
            "const transfer = new DataTransfer();"
            "transfer.items.add(new File([bytes], arguments[1]));"
            "for (const type of ['dragenter', 'dragover', 'drop'])"
            "  document.body.dispatchEvent(new DragEvent(type, {dataTransfer: transfer, bubbles: true,"
            "                                                  cancelable: true}));",
            base64.b64encode(data).decode(), name)

    def case_drop(self):
        self.open()
        with open(self.tone_tape, "rb") as file:
            self.drop("tone.mzt", file.read())
        self.load_tone_and_run()
        self.check_no_console_errors()

    def case_wav(self):
        with tempfile.TemporaryDirectory() as folder:
            recording = os.path.join(folder, "tone.wav")
            subprocess.run([self.options.tape_tool, "convert", self.tone_tape, recording], check=True,
                           stdout=subprocess.DEVNULL)
            self.open()
            self.page.send_file("#tape-file", recording)
            self.page.wait_for("return pellanvortixTest.notices().some(n => n.includes('1 record read'))")
            self.load_tone_and_run()
        unreadable = [("silence.wav", wav_file(1, 8, bytes([0x80]) * 48000), "no tape signal found"),
                      ("float.wav", wav_file(3, 32, bytes(4 * 4800)), "not PCM samples")]
        for name, data, reason in unreadable:
            self.drop(name, data)
            expected = f"{name} holds no readable record: {reason}"
            self.page.wait_for("return pellanvortixTest.notices().some(n => n.startsWith(arguments[0]))", 20, expected)
            status = self.page.run("return document.getElementById('status-1').textContent")
            check("Read tape: none" in status, f"after {name} the status still shows a tape: {status}")
        self.check_no_console_errors()

    def case_save(self):
        self.open()
        check(self.page.run("return document.getElementById('save-download').getAttribute('aria-disabled')") == "true",
              "the save tape is offered before anything is saved")
        self.type("s1200 1210 1200\n")
        self.wait_for_line("NAME")
        self.type("abc\n")
        self.wait_for_line("OK")
        self.page.click("#save-download")
        saved = self.page.run_async(
            "fetch(document.getElementById('save-download').href).then(r => r.arrayBuffer())"
            ".then(b => arguments[arguments.length - 1](btoa(String.fromCharCode(...new Uint8Array(b)))))")
        saved = base64.b64decode(saved)
        check(len(saved) == 128 + 0x11, f"the download holds {len(saved)} bytes, not one record of 17 bytes")
        check(saved[0] == 0x01 and saved[1:5] == b"ABC\r", f"the download's header is not ABC's: {saved[:24]!r}")
        check(struct.unpack("<HHH", saved[0x12:0x18]) == (0x11, 0x1200, 0x1200),
              f"the download's header gives {struct.unpack('<HHH', saved[0x12:0x18])}")
        self.check_no_console_errors()

    def case_settings(self):
        self.open()
        self.page.run("const clock = document.getElementById('clock'); clock.value = 'slow';"
                      "clock.dispatchEvent(new Event('change'));"
                      "const volume = document.getElementById('volume'); volume.value = '2';"
                      "volume.dispatchEvent(new Event('input'));")
        self.open()
        chosen = self.page.run("return [document.getElementById('clock').value, document.getElementById('volume').value]")
        check(chosen == ["slow", "2"], f"the page opened anew with clock and volume {chosen}, not slow and 2")
        self.check_no_console_errors()

    def monitor_rom(self):
        with open(os.path.join(self.options.rom_dir, "IPL.ROM"), "rb") as file:
            return file.read()

    def dump(self, address):
        """Types the monitor's D command for 8 bytes from address; answers the row it shows."""
        line = f"{address:04X} " + " ".join(f"{b:02X}" for b in self.monitor_rom()[address:address + 8])
        self.type(f"d{address:04x} {address + 8:04x}\n")
        self.wait_for_line(line)
        return line

    def wait_for_notice(self, start):
        self.page.wait_for("return pellanvortixTest.notices().some(n => n.startsWith(arguments[0]))", 20, start)

    def press(self, key):
        self.page.keys([("down", key), ("up", key)])

    def case_states(self):
        keypad_multiply, keypad_divide = "\ue024", "\ue029"
        self.open()
        first = self.dump(0x0000)
        self.page.click("#save-state")
        self.wait_for_notice("State saved")
        self.page.click("#reset")
        self.page.wait_for("return !pellanvortixTest.textRows().some(row => row[0] === 0x20 && row[5] !== 0)")
        self.press(keypad_divide)
        self.wait_for_notice("State of ")
        self.wait_for_line(first)
        # A later visit finds it; keypad * keeps a newer one in its place.
        self.open()
        check(not any(first in line for line in self.rows()), "a new visit starts with the state's screen")
        self.page.click("#load-state")
        self.wait_for_line(first)
        second = self.dump(0x0008)
        self.press(keypad_multiply)
        self.wait_for_notice("State saved")
        self.open()
        self.press(keypad_divide)
        self.wait_for_line(second)
        self.check_no_console_errors()

    def case_state_refused(self):
        self.open()
        self.page.click("#load-state")
        self.wait_for_notice("No state is saved yet")
        self.dump(0x0000)
        self.page.click("#save-state")
        self.wait_for_notice("State saved")
        good = base64.b64decode(self.page.run_async(
            "pellanvortixTest.storedState().then(arguments[arguments.length - 1])"))
        after_save = self.dump(0x0008)
        damaged = bytearray(good)
        damaged[len(good) // 2] ^= 0xFF
        refused = [(bytes(damaged), "the state file is damaged (its checksum does not match)"),
                   (good[:len(good) // 2], "the state file is cut short"),
                   (b"no state at all", "not a Pellanvortix state file")]
        for stored, reason in refused:
            self.store_state(stored)
            self.page.click("#load-state")
            self.wait_for_notice("The state was not loaded: " + reason)
            check(any(after_save in line for line in self.rows()), f"a state refused ({reason}) changed the screen")
        # The good state, on a machine of other ROM images.
        self.store_state(good)
        self.page.click("#roms summary")
        with tempfile.TemporaryDirectory() as folder:
            own = os.path.join(folder, "own.rom")
            with open(own, "wb") as file:
                file.write(bytes([0x3E, 0x01, 0x32, 0x00, 0xD0, 0x76]))  # ld a, 1; ld (D000), a; halt
            self.page.send_file("#ipl-file", own)
            self.wait_for_line("A")
        self.page.click("#load-state")
        self.wait_for_notice("The state was not loaded: the state was saved with another IPL.ROM")
        check(self.rows()[0] == "A", f"a state of other ROM images changed the screen: {self.rows()[:2]}")
        self.check_no_console_errors()

    def store_state(self, data):
        self.page.run_async("pellanvortixTest.storeState(arguments[0]).then(arguments[arguments.length - 1])",
                            base64.b64encode(data).decode())

    def case_roms(self):
        self.open()
        self.page.click("#roms summary")
        with tempfile.TemporaryDirectory() as folder:
            own = os.path.join(folder, "own.rom")
            with open(own, "wb") as file:
                file.write(bytes([0x3E, 0x01, 0x32, 0x00, 0xD0, 0x76]))  # ld a, 1; ld (D000), a; halt
            empty = os.path.join(folder, "empty.rom")
            open(empty, "wb").close()
            self.page.send_file("#ipl-file", empty)
            self.page.wait_for("return pellanvortixTest.notices().some(n => n.includes('is empty'))")
            check(self.rows()[0].startswith("~~ PELLANVORTIX"), "an empty IPL.ROM replaced the monitor")
            self.page.send_file("#ipl-file", own)
            self.page.wait_for("return pellanvortixTest.textRows()[1][0] === 0")
            self.wait_for_line("A")
            check(self.rows()[0] == "A", f"the own ROM's screen is not its A alone: {self.rows()[:2]}")
        self.page.click("#builtin-roms")
        self.wait_for_line("PELLANVORTIX MONITOR")
        self.check_no_console_errors()

    def case_parameter(self):
        refused = ["http://127.0.0.1:1/tone.mzt", "//127.0.0.1:1/tone.mzt", "/tapes/tone.mzt",
                   "tapes/../tapes/tone.mzt", "tapes/%2e%2e/tone.mzt", "tapes\\tone.mzt", "javascript:alert(1)"]
        for path in refused:
            self.open("?tape=" + urllib.parse.quote(path, safe=""))
            notices = self.page.run("return pellanvortixTest.notices()")
            check(any("is not loaded" in n for n in notices), f"?tape={path} was not refused: {notices}")
        self.open("?tape=tapes/tone.mzt")
        self.load_tone_and_run()
        self.open("?tape=tapes/missing.mzt")
        self.page.wait_for("return pellanvortixTest.notices().some(n => n.includes('404'))")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--site", required=True)
    parser.add_argument("--runner", required=True)
    parser.add_argument("--tape-tool", required=True)
    parser.add_argument("--rom-dir", required=True)
    parser.add_argument("--programs", required=True)
    parser.add_argument("case", choices=["start", "keys", "tape_input", "sound", "drop", "wav", "save", "settings",
                                           "states", "state_refused", "roms", "parameter"])
    options = parser.parse_args()
    chromium, chromedriver = browser.chromium_path(), browser.chromedriver_path()
    if not chromium or not chromedriver:
        print("skipped: no chromium and chromedriver (Debian's chromium and chromium-driver, or set "
              "PELLANVORTIX_CHROMIUM and PELLANVORTIX_CHROMEDRIVER)")
        return SKIPPED
    with tempfile.TemporaryDirectory() as folder:
        site = os.path.join(folder, "site")
        shutil.copytree(options.site, site)
        with open(os.path.join(options.programs, "tone.bin"), "rb") as file:
            tape = tape_record("TONE", 0x1200, 0x1200, file.read())
        os.mkdir(os.path.join(site, "tapes"))
        tone_tape = os.path.join(site, "tapes", "tone.mzt")
        with open(tone_tape, "wb") as file:
            file.write(tape)
        with browser.static_server(site) as base_url, browser.Browser(chromium, chromedriver) as page:
            try:
                getattr(PageTest(options, page, base_url, tone_tape), "case_" + options.case)()
            except (Failure, browser.WebDriverError) as failure:
                print(f"FAILED: {failure}")
                for entry in page.console():
                    print(f"console {entry['level']}: {entry['message']}")
                return 1
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
