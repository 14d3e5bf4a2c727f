// An on-screen keyboard for touch screens. Each button is a host key (a KeyboardEvent.code),
// labelled with the machine key it gives under the built-in rules; the two shifts latch: a tap
// holds one until the next key is let go.

const ROWS = [
  [['F1', 'F1'], ['F2', 'F2'], ['F3', 'F3'], ['F4', 'F4'], ['F5', 'F5'], ['F7', 'GRAPH'], ['Tab', 'ALPHA'],
    ['F9', 'HOME'], ['Insert', 'INST'], ['Backspace', 'DEL']],
  [['Escape', 'BREAK'], ['Digit1', '1'], ['Digit2', '2'], ['Digit3', '3'], ['Digit4', '4'], ['Digit5', '5'],
    ['Digit6', '6'], ['Digit7', '7'], ['Digit8', '8'], ['Digit9', '9'], ['Digit0', '0'], ['F8', '-'],
    ['Quote', '^']],
  [['ControlLeft', 'CTRL'], ['KeyQ', 'Q'], ['KeyW', 'W'], ['KeyE', 'E'], ['KeyR', 'R'], ['KeyT', 'T'],
    ['KeyY', 'Y'], ['KeyU', 'U'], ['KeyI', 'I'], ['KeyO', 'O'], ['KeyP', 'P'], ['Backquote', '@'],
    ['BracketLeft', '[']],
  [['KeyA', 'A'], ['KeyS', 'S'], ['KeyD', 'D'], ['KeyF', 'F'], ['KeyG', 'G'], ['KeyH', 'H'], ['KeyJ', 'J'],
    ['KeyK', 'K'], ['KeyL', 'L'], ['Equal', ';'], ['Semicolon', ':'], ['BracketRight', ']'], ['Enter', 'CR']],
  [['ShiftLeft', 'SYM'], ['KeyZ', 'Z'], ['KeyX', 'X'], ['KeyC', 'C'], ['KeyV', 'V'], ['KeyB', 'B'],
    ['KeyN', 'N'], ['KeyM', 'M'], ['Comma', ','], ['Period', '.'], ['IntlBackslash', '?'],
    ['ShiftRight', 'SHIFT']],
  [['ArrowLeft', '\u2190'], ['ArrowUp', '\u2191'], ['ArrowDown', '\u2193'], ['ArrowRight', '\u2192'],
    ['Space', 'SPACE']],
];
const SHIFTS = new Set(['ShiftLeft', 'ShiftRight']);

// onKey(code, down) gets every press and release.
export function buildTouchKeyboard(container, onKey) {
  const latched = new Set();
  const releaseLatched = () => {
    for (const code of latched) {
      onKey(code, false);
      container.querySelector(`[data-code="${code}"]`).classList.remove('latched');
    }
    latched.clear();
  };
  for (const row of ROWS) {
    const line = document.createElement('div');
    line.className = 'touch-row';
    for (const [code, label] of row) {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = label;
      button.dataset.code = code;
      if (code === 'Space') button.classList.add('wide');
      line.append(button);
    }
    container.append(line);
  }
  let held = null;
  container.addEventListener('pointerdown', (event) => {
    const button = event.target.closest('button[data-code]');
    if (!button) return;
    event.preventDefault();
    const { code } = button.dataset;
    if (SHIFTS.has(code)) {
      const latch = !latched.has(code);
      button.classList.toggle('latched', latch);
      if (latch) latched.add(code); else latched.delete(code);
      onKey(code, latch);
      return;
    }
    held = code;
    button.classList.add('pressed');
    onKey(code, true);
  });
  const release = () => {
    if (held === null) return;
    container.querySelector(`[data-code="${held}"]`).classList.remove('pressed');
    onKey(held, false);
    held = null;
    releaseLatched();
  };
  for (const type of ['pointerup', 'pointercancel', 'pointerleave']) container.addEventListener(type, release);
  return { releaseAll: () => { release(); releaseLatched(); } };
}
