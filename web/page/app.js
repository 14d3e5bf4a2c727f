// The page: the machine's screen, status lines and controls, the host's keys, tapes and ROM
// images given by the user, the settings and a saved state kept in the browser, and hooks for
// the page's tests.
import { AudioOutput } from './audio.js';
import { FrameLoop } from './frame_loop.js';
import { virtualKey } from './key_codes.js';
import { KeyQueue } from './key_queue.js';
import { Machine, SCREEN_HEIGHT, SCREEN_WIDTH, TAPE_AT_TOP, TAPE_IN_MIDDLE, TAPE_WRITTEN } from './machine.js';
import { loadSettings, storeSettings } from './settings.js';
import { storedState, storeState } from './state_store.js';
import { fetchTape, readTapeFile, tapeParameterUrl } from './tapes.js';
import { testHooks } from './test_hooks.js';
import { buildTouchKeyboard } from './touch_keyboard.js';

const ROM_BYTES = 4096;

const $ = (id) => document.getElementById(id);
const canvas = $('screen');
const screenContext = canvas.getContext('2d');
const picture = new ImageData(SCREEN_WIDTH, SCREEN_HEIGHT);
const notices = [];
const tapeState = { name: null, place: 'at its top', saveBytes: 0 };
const keyCodes = { down: 0, up: 0 };
let meters = { speedPercent: 0, fps: 0 };

function notify(text) {
  notices.push(text);
  $('notice').textContent = text;
  console.info(text);
}

// --- the screen ---------------------------------------------------------------------------------

// A whole number of device pixels per machine pixel, as large as the window allows.
function fitScreen() {
  const ratio = window.devicePixelRatio || 1;
  const width = Math.min(document.querySelector('main').clientWidth - 24, window.innerWidth - 24);
  const height = window.innerHeight * 0.7;
  const scale = Math.max(1, Math.floor(Math.min(width * ratio / SCREEN_WIDTH, height * ratio / SCREEN_HEIGHT)));
  canvas.style.width = `${SCREEN_WIDTH * scale / ratio}px`;
  canvas.style.height = `${SCREEN_HEIGHT * scale / ratio}px`;
  matchMedia(`(resolution: ${ratio}dppx)`).addEventListener('change', fitScreen, { once: true });
}

function hex(code) { return code.toString(16).padStart(2, '0'); }

function showStatus(audio) {
  const latency = audio.latencySeconds();
  const sound = latency !== null ? `on, ${Math.round(latency * 1000)} ms behind`
    : audio.starting ? 'off' : 'starts with a key or click';
  const read = tapeState.name ? `${tapeState.name} (${tapeState.place})` : 'none';
  $('status-1').textContent =
    `CPU:${meters.speedPercent.toFixed(1).padStart(6)}% FPS:${meters.fps.toFixed(1).padStart(5)}  Read tape: ${read}`;
  $('status-2').textContent =
    `Keys ${hex(keyCodes.down)}:${hex(keyCodes.up)}  Sound: ${sound}  Save tape: ${tapeState.saveBytes} bytes`;
}

// --- the page -----------------------------------------------------------------------------------

async function main() {
  let machine;
  try {
    machine = await Machine.load({
      showMessage: (caption, text, yesNo) => {
        if (yesNo) return window.confirm(text);
        notify(text);
        return true;
      },
      tapeNotice: (code) => tapeNotice(code),
    });
  } catch (error) {
    $('notice').textContent = `The machine could not be started: ${error.message || error}`;
    throw error;
  }
  const settings = loadSettings();
  const audio = new AudioOutput(notify);
  const present = () => {
    machine.copyScreen(picture);
    screenContext.putImageData(picture, 0, 0);
  };
  const keys = new KeyQueue((vk, down, rightShift) => machine.key(vk, down, rightShift));
  const loop = new FrameLoop(machine, audio, keys, {
    present,
    meters: (figures) => {
      meters = figures;
      showStatus(audio);
    },
  });

  function keepSettings() {
    if (!storeSettings(settings)) notify('The browser keeps no settings for this page: they last for this visit only.');
  }

  function applySettings() {
    machine.setClockAndVolume(settings.slowClock, settings.volume);
    $('clock').value = settings.slowClock ? 'slow' : 'standard';
    $('volume').value = settings.volume;
  }

  // A new machine: the ROM images in place, the settings, and the tapes it had.
  function powerOn() {
    machine.powerOn();
    applySettings();
    if (tapeState.name && !machine.reinsertReadTape()) tapeState.name = null;
    machine.insertSaveTape();
    loop.restartClock();
    present();
  }

  function tapeNotice(code) {
    if (code === TAPE_AT_TOP) tapeState.place = 'at its top';
    if (code === TAPE_IN_MIDDLE) tapeState.place = 'part read';
    if (code === TAPE_WRITTEN) {
      tapeState.saveBytes = machine.saveTapeBytes().length;
      $('save-download').setAttribute('aria-disabled', 'false');
    }
    $('rewind').disabled = !tapeState.name || tapeState.place === 'at its top';
    showStatus(audio);
  }

  function insertTape(tape) {
    if (tape.problem) {
      notify(tape.problem);
      return false;
    }
    const records = tape.recording ? machine.insertRecording(tape.name, tape.bytes) : 0;
    const inserted = tape.recording ? records > 0 : machine.insertReadTape(tape.name, tape.bytes);
    tapeState.name = inserted ? tape.name : null;
    tapeState.place = 'at its top';
    $('rewind').disabled = true;
    const read = tape.recording ? ` (${records} ${records === 1 ? 'record' : 'records'} read from the recording)` : '';
    if (inserted) notify(`Tape ${tape.name} inserted${read}: type L and Return to load it.`);
    showStatus(audio);
    return inserted;
  }

  // --- the saved state ---
  const clockTime = (milliseconds) => new Date(milliseconds).toLocaleTimeString();

  async function saveState() {
    const bytes = machine.saveState();
    const savedAt = Date.now();
    try {
      await storeState(bytes, savedAt);
    } catch (error) {
      notify(`The state was not saved: the browser keeps nothing for this page (${error.message || error}).`);
      return;
    }
    notify(`State saved at ${clockTime(savedAt)} (${Math.round(bytes.length / 1024)} KB): Load state brings it back.`);
  }

  async function loadState() {
    let stored;
    try {
      stored = await storedState();
    } catch (error) {
      notify(`No state can be loaded: the browser keeps nothing for this page (${error.message || error}).`);
      return;
    }
    if (!stored) {
      notify('No state is saved yet: Save state keeps one.');
      return;
    }
    // What the machine says of its tapes comes in the same notice.
    const before = notices.length;
    if (!machine.loadState(stored.bytes)) return;
    const notes = notices.slice(before);
    afterStateLoaded();
    notify([`State of ${clockTime(stored.savedAt)} loaded.`, ...notes].join(' '));
  }

  // The clock the state ran at, its read tape as it was, the page's save tape, the keys let go.
  function afterStateLoaded() {
    settings.slowClock = machine.slowClock();
    applySettings();
    keepSettings();
    const place = machine.readTapePlace();
    if (place === null) tapeState.name = null;
    tapeState.place = place === TAPE_IN_MIDDLE ? 'part read' : 'at its top';
    $('rewind').disabled = place !== TAPE_IN_MIDDLE;
    if (!machine.saveTapeInserted()) machine.insertSaveTape();
    releaseKeys();
    loop.restartClock();
    present();
    showStatus(audio);
  }

  // Before any key or file can reach it.
  powerOn();

  // --- keys ---
  const releaseKeys = () => {
    machine.releaseKeys();
    keys.forget();
    touch.releaseAll();
  };
  const startSound = () => {
    if (!audio.starting && !document.hidden) audio.start().then(() => showStatus(audio));
  };
  const hostKey = (code, key, down) => {
    const host = virtualKey(code, key);
    if (!host) return false;
    if (down) keyCodes.down = host.vk; else keyCodes.up = host.vk;
    keys.push(host.vk, down, host.rightShift);
    return true;
  };
  const touch = buildTouchKeyboard($('touch-keyboard'), (code, down) => {
    startSound();
    hostKey(code, '', down);
  });
  const fromForm = (target) => target instanceof HTMLInputElement || target instanceof HTMLSelectElement;
  // The page's own commands, on keys no machine key uses, as in the desktop program.
  const commandKeys = new Map([['NumpadMultiply', saveState], ['NumpadDivide', loadState]]);
  for (const [type, down] of [['keydown', true], ['keyup', false]]) {
    window.addEventListener(type, (event) => {
      if (fromForm(event.target) || event.metaKey) return;
      startSound();
      const command = commandKeys.get(event.code);
      if (command) {
        event.preventDefault();
        if (down && !event.repeat) command();
        return;
      }
      if (event.repeat) {
        if (virtualKey(event.code, event.key)) event.preventDefault();
        return;
      }
      if (hostKey(event.code, event.key, down)) event.preventDefault();
    });
  }
  window.addEventListener('pointerdown', startSound);
  window.addEventListener('blur', releaseKeys);
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) {
      releaseKeys();
      audio.suspend();
    } else if (loop.running) {
      audio.resume();
      loop.restartClock();
    }
  });
  const showTouch = (shown) => {
    $('touch-keyboard').hidden = !shown;
    $('touch-toggle').setAttribute('aria-pressed', String(shown));
  };
  showTouch(matchMedia('(pointer: coarse)').matches);
  $('touch-toggle').addEventListener('click', () => showTouch($('touch-keyboard').hidden));

  // --- controls ---
  // A button keeps no focus, so the keys typed next go to the machine rather than to it.
  $('controls').addEventListener('click', (event) => {
    if (event.target instanceof HTMLButtonElement) canvas.focus();
  });
  $('pause').addEventListener('click', () => {
    if (loop.running) {
      loop.stop();
      releaseKeys();
      audio.suspend();
      $('pause').textContent = 'Resume';
      notify('Paused.');
    } else {
      audio.resume();
      loop.start();
      $('pause').textContent = 'Pause';
      $('notice').textContent = '';
    }
  });
  $('reset').addEventListener('click', () => {
    machine.reset();
    present();
  });
  $('save-state').addEventListener('click', saveState);
  $('load-state').addEventListener('click', loadState);
  $('clock').addEventListener('change', () => {
    settings.slowClock = $('clock').value === 'slow';
    applySettings();
    keepSettings();
    canvas.focus();
  });
  $('volume').addEventListener('input', () => {
    settings.volume = Number($('volume').value);
    applySettings();
    keepSettings();
  });
  $('volume').addEventListener('change', () => canvas.focus());
  $('tape-file').addEventListener('change', async () => {
    const file = $('tape-file').files[0];
    $('tape-file').value = '';
    if (file) insertTape(await readTapeFile(file));
  });
  $('rewind').addEventListener('click', () => {
    machine.rewindReadTape();
    tapeNotice(TAPE_AT_TOP);
  });
  $('save-download').addEventListener('click', (event) => {
    const bytes = machine.saveTapeBytes();
    if (bytes.length === 0) {
      event.preventDefault();
      notify('Nothing is saved yet: the S command saves a program to this tape.');
      return;
    }
    const link = $('save-download');
    URL.revokeObjectURL(link.href);
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
  });
  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    event.dataTransfer.dropEffect = 'copy';
  });
  document.addEventListener('drop', async (event) => {
    event.preventDefault();
    const file = event.dataTransfer.files[0];
    if (file) insertTape(await readTapeFile(file));
  });
  for (const [input, name] of [['ipl-file', 'IPL.ROM'], ['font-file', 'FONT.ROM']]) {
    $(input).addEventListener('change', async () => {
      const file = $(input).files[0];
      $(input).value = '';
      if (!file) return;
      if (file.size === 0) {
        notify(`${file.name} is empty: the ${name} in use stays.`);
        return;
      }
      const bytes = new Uint8Array(await file.slice(0, ROM_BYTES).arrayBuffer());
      machine.writeRom(name, bytes);
      powerOn();
      const shortOrLong = file.size < ROM_BYTES ? `; its ${file.size} bytes fill the start of the ${ROM_BYTES}`
        : file.size > ROM_BYTES ? `; only its first ${ROM_BYTES} of ${file.size} bytes are used` : '';
      notify(`The machine started anew with ${file.name} as ${name}${shortOrLong}.`);
    });
  }
  $('builtin-roms').addEventListener('click', () => {
    machine.restoreBuiltinRoms();
    powerOn();
    notify('The machine started anew with the built-in ROMs.');
  });
  window.addEventListener('resize', fitScreen);
  fitScreen();
  showStatus(audio);
  const parameter = tapeParameterUrl(location.href);
  if (parameter?.refused) notify(parameter.refused);
  if (parameter?.url) insertTape(await fetchTape(parameter.url));
  loop.start();
  performance.mark('pellanvortix-running');

  window.pellanvortixTest = testHooks({ machine, loop, audio, powerOn, present, screenContext, notices });
}

main();
