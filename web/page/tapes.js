// Where tapes come from besides the file picker: a file dropped on the page, and the page's
// ?tape= parameter, which may name only a file of the page's own site.

// The largest tape the page takes in: far beyond any real tape, well within a tab's memory.
export const LARGEST_TAPE_BYTES = 16 * 1024 * 1024;

// The URL of ?tape=PATH beside the page, or { refused: reason }. Only a relative path on the
// page's own origin is taken: no scheme, no host, no leading '/', no '..' and no '\'.
export function tapeParameterUrl(pageUrl) {
  const path = new URL(pageUrl).searchParams.get('tape');
  if (path === null || path === '') return null;
  const refuse = (why) => ({ refused: `The tape "${path}" is not loaded: ${why}.` });
  if (/^[a-z][a-z0-9+.-]*:/i.test(path)) return refuse('only a path beside the page is taken, not a URL');
  if (path.startsWith('/') || path.includes('\\')) return refuse('the path must be relative, with / between folders');
  if (path.split('/').some((part) => part === '..' || decoded(part) === '..')) {
    return refuse('".." is not taken in the path');
  }
  const url = new URL(path, pageUrl);
  if (url.origin !== new URL(pageUrl).origin) return refuse('it is not on this site');
  return { url };
}

// A malformed escape stays as it is: the URL keeps it as text too.
function decoded(part) {
  try {
    return decodeURIComponent(part);
  } catch {
    return part;
  }
}

// The bytes of a tape, or { problem } when it cannot be taken.
export async function fetchTape(url) {
  let response;
  try {
    response = await fetch(url);
  } catch (error) {
    return { problem: `The tape ${url.pathname} could not be fetched: ${error.message}.` };
  }
  if (!response.ok) return { problem: `The tape ${url.pathname} could not be fetched: ${response.status} ${response.statusText}.` };
  const length = Number(response.headers.get('Content-Length') || 0);
  if (length > LARGEST_TAPE_BYTES) return { problem: tooLarge(url.pathname) };
  const bytes = new Uint8Array(await response.arrayBuffer());
  return checkTape(url.pathname.split('/').pop(), bytes);
}

export async function readTapeFile(file) {
  if (file.size > LARGEST_TAPE_BYTES) return { problem: tooLarge(file.name) };
  let bytes;
  try {
    bytes = new Uint8Array(await file.arrayBuffer());
  } catch (error) {
    return { problem: `${file.name} could not be read: ${error.message}.` };
  }
  return checkTape(file.name, bytes);
}

function tooLarge(name) {
  return `${name} is larger than ${LARGEST_TAPE_BYTES / 1024 / 1024} MiB, more than any tape holds: not loaded.`;
}

// A WAV recording is no MZT image; the recorder would only fail on it.
function checkTape(name, bytes) {
  const text = (start, end) => String.fromCharCode(...bytes.subarray(start, end));
  if (bytes.length >= 12 && text(0, 4) === 'RIFF' && text(8, 12) === 'WAVE') {
    return { problem: `${name} is a WAV recording; the page loads MZT tape images only.` };
  }
  return { name, bytes };
}
