// Hooks for the page's tests and benchmarks (tests/web/, bench/page_cost.py): deterministic runs
// of the machine and read-outs of what it shows and plays.
import { SCREEN_HEIGHT, SCREEN_WIDTH } from './machine.js';
import { storedState, storeState } from './state_store.js';

const toBase64 = (bytes) => {
  let text = '';
  for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(text);
};

export function testHooks({ machine, loop, audio, powerOn, present, screenContext, notices }) {
  return {
    // Stops the pacing; from a new machine when asked, runs frames flat out and shows the last.
    runFrames(count, fromPowerOn) {
      loop.stop();
      if (fromPowerOn) powerOn();
      machine.runFrames(count);
      machine.takeSamples();
      present();
    },
    // Emulated seconds per wall second over count frames run flat out.
    speed(count) {
      loop.stop();
      const emulated = machine.emulatedMicroseconds();
      const started = performance.now();
      for (let done = 0; done < count; done += 60) {
        machine.runFrames(Math.min(60, count - done));
        machine.takeSamples();
      }
      return (machine.emulatedMicroseconds() - emulated) / 1000 / (performance.now() - started);
    },
    resume() { loop.start(); },
    // The machine's part of saving and loading a state, in milliseconds each (the mean of
    // `rounds`), and the state's size; the browser's storage is not counted.
    stateCost(rounds) {
      loop.stop();
      let bytes;
      const saving = performance.now();
      for (let i = 0; i < rounds; i++) bytes = machine.saveState();
      const loading = performance.now();
      for (let i = 0; i < rounds; i++) machine.loadState(bytes);
      const done = performance.now();
      return { bytes: bytes.length, saveMs: (loading - saving) / rounds, loadMs: (done - loading) / rounds };
    },
    // The time a recording beside the page takes from its bytes to the read tape, and its records.
    async recordingCost(url) {
      const bytes = new Uint8Array(await (await fetch(url)).arrayBuffer());
      const started = performance.now();
      const records = machine.insertRecording('bench.wav', bytes);
      return { records, ms: performance.now() - started };
    },
    canvasPixels: () => toBase64(screenContext.getImageData(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT).data),
    // The state kept in the browser, in base64 (null when none), and one put in its place.
    async storedState() {
      const kept = await storedState();
      return kept && toBase64(kept.bytes);
    },
    storeState: (base64) => storeState(Uint8Array.from(atob(base64), (c) => c.charCodeAt(0)), Date.now()),
    textRows: () => machine.textRows(),
    notices: () => notices.slice(),
    audioRunning: () => audio.running,
    latencySeconds: () => audio.latencySeconds(),
    busyMilliseconds: () => loop.busyMs,
    async audioTap(seconds) {
      const { tap, continuous, sampleRate } = await audio.tap(seconds);
      return { sampleRate, samples: Array.from(tap), continuous: Array.from(continuous) };
    },
  };
}
