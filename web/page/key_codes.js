// Host keys to the virtual-key codes of a US keyboard, as the desktop program gives them to the
// machine (platform/desktop/key_codes.cpp): by the key's place (KeyboardEvent.code), whatever
// the layout, so the machine's keyboard table in the README holds in the browser too.

export const VK_SHIFT = 0x10;

const VK = {
  back: 0x08, tab: 0x09, clear: 0x0c, return: 0x0d, control: 0x11, menu: 0x12, pause: 0x13, capital: 0x14,
  escape: 0x1b, space: 0x20, prior: 0x21, next: 0x22, end: 0x23, home: 0x24, left: 0x25, up: 0x26,
  right: 0x27, down: 0x28, snapshot: 0x2c, insert: 0x2d, delete: 0x2e, lwin: 0x5b, rwin: 0x5c, apps: 0x5d,
  numpad0: 0x60, multiply: 0x6a, add: 0x6b, subtract: 0x6d, decimal: 0x6e, divide: 0x6f, f1: 0x70,
  numlock: 0x90, scroll: 0x91, oem1: 0xba, oemPlus: 0xbb, oemComma: 0xbc, oemMinus: 0xbd, oemPeriod: 0xbe,
  oem2: 0xbf, oem3: 0xc0, oem4: 0xdb, oem5: 0xdc, oem6: 0xdd, oem7: 0xde, oem102: 0xe2,
};

const byCode = new Map([
  ['Escape', VK.escape], ['Minus', VK.oemMinus], ['Equal', VK.oemPlus], ['Backspace', VK.back],
  ['Tab', VK.tab], ['BracketLeft', VK.oem4], ['BracketRight', VK.oem6], ['Enter', VK.return],
  ['ControlLeft', VK.control], ['ControlRight', VK.control], ['Semicolon', VK.oem1], ['Quote', VK.oem7],
  ['Backquote', VK.oem3], ['ShiftLeft', VK_SHIFT], ['ShiftRight', VK_SHIFT], ['Backslash', VK.oem5],
  ['Comma', VK.oemComma], ['Period', VK.oemPeriod], ['Slash', VK.oem2], ['IntlBackslash', VK.oem102],
  ['AltLeft', VK.menu], ['AltRight', VK.menu], ['Space', VK.space], ['CapsLock', VK.capital],
  ['NumLock', VK.numlock], ['ScrollLock', VK.scroll], ['PrintScreen', VK.snapshot], ['Pause', VK.pause],
  ['Home', VK.home], ['ArrowUp', VK.up], ['PageUp', VK.prior], ['ArrowLeft', VK.left],
  ['ArrowRight', VK.right], ['End', VK.end], ['ArrowDown', VK.down], ['PageDown', VK.next],
  ['Insert', VK.insert], ['Delete', VK.delete], ['MetaLeft', VK.lwin], ['MetaRight', VK.rwin],
  ['ContextMenu', VK.apps], ['NumpadMultiply', VK.multiply], ['NumpadAdd', VK.add],
  ['NumpadSubtract', VK.subtract], ['NumpadDivide', VK.divide], ['NumpadEnter', VK.return],
]);
for (let i = 0; i < 26; i++) byCode.set('Key' + String.fromCharCode(65 + i), 65 + i);
for (let i = 0; i < 10; i++) byCode.set('Digit' + i, 0x30 + i);
for (let i = 0; i < 12; i++) byCode.set('F' + (i + 1), VK.f1 + i);

// The keypad's digit keys follow Num Lock, as on the desktop: a digit, or the editing key.
const keypadEditing = new Map([
  ['Insert', VK.insert], ['End', VK.end], ['ArrowDown', VK.down], ['PageDown', VK.next],
  ['ArrowLeft', VK.left], ['Clear', VK.clear], ['ArrowRight', VK.right], ['Home', VK.home],
  ['ArrowUp', VK.up], ['PageUp', VK.prior], ['Delete', VK.delete],
]);

// The key's virtual-key code and whether it is the right Shift key; null for a key without one.
export function virtualKey(code, key) {
  if (code.startsWith('Numpad') && !byCode.has(code)) {
    if (/^[0-9]$/.test(key)) return { vk: VK.numpad0 + Number(key), rightShift: false };
    if (key === '.' || key === ',') return { vk: VK.decimal, rightShift: false };
    const editing = keypadEditing.get(key);
    return editing === undefined ? null : { vk: editing, rightShift: false };
  }
  const vk = byCode.get(code);
  return vk === undefined ? null : { vk, rightShift: code === 'ShiftRight' };
}
