// The settings the page keeps in the browser's local storage: the clock and the volume.

const SETTINGS_KEY = 'pellanvortix.settings';

export function loadSettings() {
  const settings = { slowClock: false, volume: 5 };
  try {
    const stored = JSON.parse(localStorage.getItem(SETTINGS_KEY) || '{}');
    if (typeof stored.slowClock === 'boolean') settings.slowClock = stored.slowClock;
    if (Number.isInteger(stored.volume) && stored.volume >= 0 && stored.volume <= 9) settings.volume = stored.volume;
  } catch {
    // Storage refused or a record of another shape: the defaults serve.
  }
  return settings;
}

// Answers false when the browser keeps nothing for the page.
export function storeSettings(settings) {
  try {
    localStorage.setItem(SETTINGS_KEY, JSON.stringify(settings));
    return true;
  } catch {
    return false;
  }
}
