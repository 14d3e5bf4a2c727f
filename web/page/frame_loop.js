// The frame loop: at each animation frame of the browser it runs the machine's frames that are
// due, then shows the picture and hands the sound on. The frames keep to the audio clock while
// the sound plays, so that what waits in the worklet stays near LEAD, and to the page's clock
// before that. A background tab gets no animation frames, so the machine stops there.

// The sound made ahead of the audio clock: at least one animation frame's worth must wait.
const LEAD_MICROSECONDS = 30000;
// After a longer stall (a background tab, a pause, a slow device) the frames owed are dropped.
const BACKLOG_MICROSECONDS = 125000;
const MOST_FRAMES_A_TURN = 8;
const METER_INTERVAL_MS = 2000;

export class FrameLoop {
  // keys: the key queue (key_queue.js), whose events go in between frames; hooks.present():
  // show the picture; hooks.meters({ speedPercent, fps }) every two seconds.
  constructor(machine, audio, keys, hooks) {
    this.machine = machine;
    this.audio = audio;
    this.keys = keys;
    this.hooks = hooks;
    this.running = false;
    this.clockSource = null;
    this.offset = 0;
    this.busyMs = 0;
    this.pending = 0;
    this.turn = (now) => this.step(now);
  }

  start() {
    if (this.running) return;
    this.running = true;
    this.restartClock();
    this.pending = requestAnimationFrame(this.turn);
  }

  // The frame asked for is taken back, so that a start soon after runs one loop, not two.
  stop() {
    this.running = false;
    cancelAnimationFrame(this.pending);
  }

  // The clock the frames keep to, in microseconds, and which one it is.
  clock(now) {
    if (this.audio.running) return ['audio', this.audio.nowMicroseconds()];
    return ['page', now * 1000];
  }

  step(now) {
    if (!this.running) return;
    const [source, clock] = this.clock(now);
    const emulated = this.machine.emulatedMicroseconds();
    // A new clock, or a restart: the machine's time goes on from here, the sound LEAD ahead.
    if (source !== this.clockSource) {
      this.clockSource = source;
      this.offset = emulated - clock + (source === 'audio' ? LEAD_MICROSECONDS : 0);
    }
    const frame = this.machine.frameMicroseconds();
    let due = clock + this.offset - emulated;
    if (due > BACKLOG_MICROSECONDS) {
      this.offset -= due - frame;
      due = frame;
    }
    const frames = Math.min(MOST_FRAMES_A_TURN, Math.max(0, Math.ceil(due / frame)));
    if (frames > 0) {
      const started = performance.now();
      const changed = this.runFrames(frames);
      this.audio.play(this.machine.takeSamples());
      if (changed) {
        this.hooks.present();
        this.presented++;
      }
      this.busyMs += performance.now() - started;
    }
    this.measure(now);
    this.pending = requestAnimationFrame(this.turn);
  }

  // The frames in stretches, with the key events due in between.
  runFrames(count) {
    let changed = false;
    for (let left = count; left > 0;) {
      this.keys.deliverDue();
      const stretch = Math.min(left, this.keys.framesUntilNext());
      changed = this.machine.runFrames(stretch) || changed;
      this.keys.framesRan(stretch);
      left -= stretch;
    }
    return changed;
  }

  measure(now) {
    const emulated = this.machine.emulatedMicroseconds();
    if (this.meterStart === null) {
      this.meterStart = { now, emulated };
      this.presented = 0;
      return;
    }
    const span = now - this.meterStart.now;
    if (span < METER_INTERVAL_MS) return;
    this.hooks.meters({
      speedPercent: (emulated - this.meterStart.emulated) / 10 / span,
      fps: this.presented * 1000 / span,
    });
    this.meterStart = { now, emulated };
    this.presented = 0;
  }

  // A machine powered on anew starts its time from 0.
  restartClock() {
    this.clockSource = null;
    this.meterStart = null;
    this.presented = 0;
  }
}
