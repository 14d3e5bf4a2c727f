// The emulated machine, compiled to WebAssembly (web/web_main.cpp is its C API), and the files
// it reads and writes in its in-memory file system.

export const SCREEN_WIDTH = 320;
export const SCREEN_HEIGHT = 200;
export const TEXT_COLUMNS = 40;
export const TEXT_ROWS = 25;

// The data recorder's notices (tape/data_recorder.h).
export const TAPE_AT_TOP = 0;
export const TAPE_IN_MIDDLE = 1;
export const TAPE_WRITTEN = 2;

const SAMPLE_SCALE = 1 / 32768;

export class Machine {
  // hooks.showMessage(caption, text, yesNo) answers a Yes/No box; hooks.tapeNotice(code).
  static async load(hooks) {
    const module = await createMachineModule({
      showMessage: hooks.showMessage,
      tapeNotice: hooks.tapeNotice,
      print: (text) => console.info(text),
      printErr: (text) => console.warn(text),
    });
    return new Machine(module);
  }

  constructor(module) {
    this.module = module;
    this.directory = module.UTF8ToString(module._pv_program_directory());
    module._pv_write_builtin_roms();
    for (const folder of ['read', 'save']) module.FS.mkdir(this.directory + folder);
  }

  // A new machine from the ROM images in place; the tapes are inserted again by the caller.
  powerOn() { this.module._pv_power_on(); }
  reset() { this.module._pv_reset(); }
  // Answers whether the picture changed.
  runFrames(count) { return this.module._pv_run_frames(count) !== 0; }
  emulatedMicroseconds() { return this.module._pv_emulated_us(); }
  frameMicroseconds() { return this.module._pv_frame_us(); }
  key(vk, down, rightShift) { this.module._pv_key(vk, down ? 1 : 0, rightShift ? 1 : 0); }
  releaseKeys() { this.module._pv_release_keys(); }
  setClockAndVolume(slow, volume) { this.module._pv_set_clock_and_volume(slow ? 1 : 0, volume); }
  slowClock() { return this.module._pv_slow_clock() !== 0; }

  // The machine's whole state, as a state file's bytes.
  saveState() {
    const size = this.module._pv_save_state();
    const pointer = this.module._pv_state_bytes();
    return this.module.HEAPU8.slice(pointer, pointer + size);
  }
  // Answers whether the state was loaded; the machine says why not itself, and what of its tapes
  // could not come back.
  loadState(bytes) {
    const { module } = this;
    const pointer = module._malloc(Math.max(1, bytes.length));
    try {
      module.HEAPU8.set(bytes, pointer);
      return module._pv_load_state(pointer, bytes.length) !== 0;
    } finally {
      module._free(pointer);
    }
  }

  // Copies the picture into an ImageData of the screen's size.
  copyScreen(imageData) {
    const pointer = this.module._pv_screen_rgba();
    imageData.data.set(this.module.HEAPU8.subarray(pointer, pointer + SCREEN_WIDTH * SCREEN_HEIGHT * 4));
  }

  // The text screen's display codes, row by row.
  textRows() {
    const pointer = this.module._pv_text_vram();
    const rows = [];
    for (let r = 0; r < TEXT_ROWS; r++) {
      const start = pointer + r * TEXT_COLUMNS;
      rows.push(Array.from(this.module.HEAPU8.subarray(start, start + TEXT_COLUMNS)));
    }
    return rows;
  }

  // The samples made since the last call, as floats at 48 kHz.
  takeSamples() {
    const count = this.module._pv_take_samples();
    const pointer = this.module._pv_samples_taken() >> 1;
    const samples = new Float32Array(count);
    const source = this.module.HEAP16.subarray(pointer, pointer + count);
    for (let i = 0; i < count; i++) samples[i] = source[i] * SAMPLE_SCALE;
    return samples;
  }

  // The user's own ROM image in place of the built-in one (name: IPL.ROM or FONT.ROM); the next
  // power-on reads it.
  writeRom(name, bytes) { this.module.FS.writeFile(this.directory + name, bytes); }
  restoreBuiltinRoms() { return this.module._pv_write_builtin_roms() !== 0; }

  // A tape file given by the user becomes the read tape, in place of the one before. Answers
  // whether the recorder took it (it says why not itself).
  insertReadTape(name, bytes) {
    const path = this.readTapeFile(fileName(name));
    this.module.FS.writeFile(path, bytes);
    return this.reinsertReadTape();
  }
  // A WAV recording given by the user: its records become an MZT image, inserted as the read
  // tape. Answers their number, 0 when it holds none to read (the machine says why).
  insertRecording(name, bytes) {
    const { FS } = this.module;
    const file = fileName(name);
    const recording = this.directory + 'read/' + file;
    const path = this.readTapeFile(file.replace(/\.wav$/i, '') + '.mzt');
    FS.writeFile(recording, bytes);
    const records = this.call('pv_insert_recording', recording, path, file);
    FS.unlink(recording);
    if (records === 0) this.readTapePath = undefined;
    return records;
  }
  // The read tape's file in the file system from now on; the one before goes.
  readTapeFile(name) {
    const path = this.directory + 'read/' + name;
    const { FS } = this.module;
    if (this.readTapePath && this.readTapePath !== path && FS.analyzePath(this.readTapePath).exists) {
      FS.unlink(this.readTapePath);
    }
    this.readTapePath = path;
    return path;
  }
  reinsertReadTape() {
    return this.readTapePath !== undefined &&
      this.call('pv_insert_read_tape', this.readTapePath) !== 0;
  }
  rewindReadTape() { this.module._pv_rewind_read_tape(); }
  // TAPE_AT_TOP or TAPE_IN_MIDDLE; null when no read tape is in.
  readTapePlace() { return [null, TAPE_AT_TOP, TAPE_IN_MIDDLE][this.module._pv_read_tape_place()]; }
  saveTapeInserted() { return this.module._pv_save_tape_inserted() !== 0; }

  // The save tape: a file of the machine's own that the page offers as a download.
  insertSaveTape() {
    this.saveTapePath = this.directory + 'save/save.mzt';
    return this.call('pv_insert_save_tape', this.saveTapePath) !== 0;
  }
  saveTapeBytes() {
    const { FS } = this.module;
    return FS.analyzePath(this.saveTapePath).exists ? FS.readFile(this.saveTapePath) : new Uint8Array(0);
  }

  // Calls the C function `name` with the texts as its arguments.
  call(name, ...texts) {
    const { module } = this;
    const pointers = texts.map((text) => {
      const length = module.lengthBytesUTF8(text) + 1;
      const pointer = module._malloc(length);
      module.stringToUTF8(text, pointer, length);
      return pointer;
    });
    try {
      return module['_' + name](...pointers);
    } finally {
      for (const pointer of pointers) module._free(pointer);
    }
  }
}

// The last part of a path as the user's system gave it, without anything that makes a folder.
function fileName(name) {
  const base = String(name).split(/[\\/]/).pop();
  return base === '' || base === '.' || base === '..' ? 'tape.mzt' : base;
}
