// The page's sound output: samples of the machine at 48 kHz arrive by message and are played
// in order, resampled when the device runs at another rate. What waits is held short: past the
// limit the oldest samples are dropped, so the sound is never heard later than that. It reports
// how much waits, and on request answers the last samples it played (for the page's tests),
// with each one marked whether it follows the one before without a gap or a drop.

const INPUT_RATE = 48000;
const RING_SIZE = 1 << 15;        // a power of two, far above the limit
const REPORT_EVERY = 8;           // render quanta between two reports of what waits
const GAP_FADE = 0.999;           // per sample: about 20 ms to fall to a third

class PellanvortixOutput extends AudioWorkletProcessor {
  constructor(options) {
    super();
    this.ring = new Float32Array(RING_SIZE);
    this.written = 0;              // samples received, in all
    this.position = 0;             // the input position played next, with its fraction
    this.step = INPUT_RATE / sampleRate;
    this.limit = Math.round(options.processorOptions.limitSeconds * INPUT_RATE);
    this.last = 0;
    this.played = new Float32Array(sampleRate);  // the last second played
    this.continuous = new Uint8Array(sampleRate);  // 1: that sample follows on from the one before
    this.playedEnd = 0;
    this.dropped = false;
    this.quanta = 0;
    this.port.onmessage = (event) => this.receive(event.data);
  }

  receive(message) {
    if (message.samples) {
      const samples = message.samples;
      for (let i = 0; i < samples.length; i++) this.ring[(this.written + i) & (RING_SIZE - 1)] = samples[i];
      this.written += samples.length;
      const waiting = this.written - this.position;
      if (waiting > this.limit) {
        this.position = this.written - this.limit;
        this.dropped = true;
      }
    } else if (message.tap) {
      const length = Math.min(this.played.length, Math.round(message.tap * sampleRate));
      const copy = new Float32Array(length);
      const continuous = new Uint8Array(length);
      for (let i = 0; i < length; i++) {
        const at = (this.playedEnd - length + i + this.played.length) % this.played.length;
        copy[i] = this.played[at];
        continuous[i] = this.continuous[at];
      }
      this.port.postMessage({ tap: copy, continuous, sampleRate }, [copy.buffer, continuous.buffer]);
    }
  }

  process(inputs, outputs) {
    const out = outputs[0][0];
    for (let i = 0; i < out.length; i++) {
      // In a gap (no samples yet, a stall) the last level fades out rather than clicking.
      let follows = 0;
      if (this.position + 1 < this.written) {
        follows = this.dropped ? 0 : 1;
        this.dropped = false;
        const whole = Math.floor(this.position);
        const fraction = this.position - whole;
        const a = this.ring[whole & (RING_SIZE - 1)];
        const b = this.ring[(whole + 1) & (RING_SIZE - 1)];
        this.last = a + (b - a) * fraction;
        this.position += this.step;
      } else {
        this.last *= GAP_FADE;
      }
      out[i] = this.last;
      this.played[this.playedEnd] = this.last;
      this.continuous[this.playedEnd] = follows;
      this.playedEnd = (this.playedEnd + 1) % this.played.length;
    }
    if (++this.quanta % REPORT_EVERY === 0) {
      this.port.postMessage({ waiting: (this.written - this.position) / INPUT_RATE });
    }
    return true;
  }
}

registerProcessor('pellanvortix-output', PellanvortixOutput);
