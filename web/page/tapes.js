// Where tapes come from besides the file picker: a file dropped on the page, and the page's
// ?tape= parameter, which may name only a file of the page's own site. A tape is an MZT image or
// a WAV recording.

// The largest tape image the page takes in: far beyond any real tape, well within a tab's memory.
export const LARGEST_TAPE_BYTES = 16 * 1024 * 1024;
// A recording takes far more room than the records it holds: this is some 25 minutes of 16-bit
// stereo at 44.1 kHz. The machine reads it piece by piece.
export const LARGEST_RECORDING_BYTES = 256 * 1024 * 1024;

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
  const name = url.pathname.split('/').pop();
  let response;
  try {
    response = await fetch(url);
  } catch (error) {
    return { problem: `The tape ${url.pathname} could not be fetched: ${error.message}.` };
  }
  if (!response.ok) return { problem: `The tape ${url.pathname} could not be fetched: ${response.status} ${response.statusText}.` };
  const length = Number(response.headers.get('Content-Length') || 0);
  if (length > LARGEST_RECORDING_BYTES) return { problem: tooLarge(name, true) };
  const bytes = new Uint8Array(await response.arrayBuffer());
  const recording = isRecording(bytes);
  if (bytes.length > largest(recording)) return { problem: tooLarge(name, recording) };
  return { name, bytes, recording };
}

export async function readTapeFile(file) {
  try {
    const recording = isRecording(new Uint8Array(await file.slice(0, WAV_HEADER_BYTES).arrayBuffer()));
    if (file.size > largest(recording)) return { problem: tooLarge(file.name, recording) };
    return { name: file.name, bytes: new Uint8Array(await file.arrayBuffer()), recording };
  } catch (error) {
    return { problem: `${file.name} could not be read: ${error.message}.` };
  }
}

// A WAV recording is told by its header, whatever its name: the page decodes it into records.
const WAV_HEADER_BYTES = 12;
function isRecording(bytes) {
  const text = (start, end) => String.fromCharCode(...bytes.subarray(start, end));
  return bytes.length >= WAV_HEADER_BYTES && text(0, 4) === 'RIFF' && text(8, 12) === 'WAVE';
}

function largest(recording) { return recording ? LARGEST_RECORDING_BYTES : LARGEST_TAPE_BYTES; }

function tooLarge(name, recording) {
  const what = recording ? 'a recording' : 'any tape image';
  return `${name} is larger than ${largest(recording) / 1024 / 1024} MiB, more than ${what} the page takes: not loaded.`;
}
