// Key events handed to the machine a few frames apart. The monitor looks at the keyboard about
// once a frame: a key let go before it has run a frame or two with the key down, or two keys
// pressed within the same frame, would be lost or mixed up. That happens with a quick tap, and
// whenever the browser runs no frame for a while (a busy machine, a slow device). Keys typed
// at a human pace pass at once.

const FRAMES_APART = 2;
// A backlog this long is handed over at once rather than played back for seconds.
const LONGEST_BACKLOG = 64;

export class KeyQueue {
  // deliver(vk, down, rightShift) hands a key event to the machine.
  constructor(deliver) {
    this.deliver = deliver;
    this.events = [];
    this.sinceLast = FRAMES_APART;  // frames run since the last event delivered
  }

  push(vk, down, rightShift) {
    this.events.push({ vk, down, rightShift });
    if (this.events.length > LONGEST_BACKLOG) {
      for (const event of this.events) this.deliver(event.vk, event.down, event.rightShift);
      this.events = [];
    }
    this.deliverDue();
  }

  // Hands over the next event if its time has come.
  deliverDue() {
    if (this.events.length === 0 || this.sinceLast < FRAMES_APART) return;
    const event = this.events.shift();
    this.deliver(event.vk, event.down, event.rightShift);
    this.sinceLast = 0;
  }

  // How many frames may run before the next event is due (Infinity: none waits).
  framesUntilNext() {
    return this.events.length === 0 ? Infinity : Math.max(1, FRAMES_APART - this.sinceLast);
  }

  framesRan(count) { this.sinceLast += count; }

  // Every key is let go by other means (the focus lost, a pause): what waits is dropped.
  forget() { this.events = []; }
}
