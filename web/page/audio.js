// The sound: an AudioContext with the page's own worklet (audio_worklet.js), fed the machine's
// samples by message, so that a plain static server (no cross-origin isolation, so no shared
// memory) serves it. Browsers start sound only after a key or a click, so start() waits for one.

// What may wait in the worklet before the oldest samples are dropped.
const WAITING_LIMIT_SECONDS = 0.07;

export class AudioOutput {
  constructor(onProblem) {
    this.onProblem = onProblem;
    this.context = null;
    this.node = null;
    this.waitingSeconds = 0;
    this.pendingTap = null;
    this.starting = null;
  }

  // Answers once the sound plays, or has failed (then the page runs silent).
  start() {
    if (!this.starting) this.starting = this.open().catch((error) => {
      this.onProblem(`No sound: ${error.message || error}`);
      this.context = null;
      this.node = null;
    });
    return this.starting;
  }

  async open() {
    const context = new AudioContext({ sampleRate: 48000, latencyHint: 'interactive' });
    await context.audioWorklet.addModule('audio_worklet.js');
    const node = new AudioWorkletNode(context, 'pellanvortix-output', {
      numberOfInputs: 0,
      outputChannelCount: [1],
      processorOptions: { limitSeconds: WAITING_LIMIT_SECONDS },
    });
    node.port.onmessage = (event) => this.receive(event.data);
    node.connect(context.destination);
    if (context.state !== 'running') await context.resume();
    this.context = context;
    this.node = node;
  }

  receive(message) {
    if (message.waiting !== undefined) this.waitingSeconds = message.waiting;
    if (message.tap && this.pendingTap) {
      this.pendingTap(message);
      this.pendingTap = null;
    }
  }

  get running() { return this.node !== null && this.context.state === 'running'; }

  // The audio clock, in microseconds.
  nowMicroseconds() { return this.context.currentTime * 1e6; }

  play(samples) {
    if (this.running && samples.length > 0) this.node.port.postMessage({ samples }, [samples.buffer]);
  }

  suspend() { if (this.context) this.context.suspend(); }
  resume() { if (this.context) this.context.resume(); }

  // From a sample's making to its leaving the device: what waits in the worklet, then the
  // context's own delays.
  latencySeconds() {
    if (!this.running) return null;
    return this.waitingSeconds + (this.context.baseLatency || 0) + (this.context.outputLatency || 0);
  }

  // The last `seconds` the worklet played: { tap: Float32Array, continuous: Uint8Array, sampleRate }.
  tap(seconds) {
    return new Promise((resolve) => {
      this.pendingTap = resolve;
      this.node.port.postMessage({ tap: seconds });
    });
  }
}
