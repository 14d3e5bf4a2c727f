// The one saved state the page keeps, in the browser's IndexedDB: a state file is some 400 KB,
// more than local storage takes comfortably (and it would have to be text there).

const DATABASE = 'pellanvortix';
const STORE = 'states';
const KEY = 'state';

function openDatabase() {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open(DATABASE, 1);
    request.onupgradeneeded = () => request.result.createObjectStore(STORE);
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
    request.onblocked = () => reject(new Error('another tab of the page holds the storage'));
  });
}

// Runs work(store) in one transaction; resolves with its request's result once that is done.
async function inStore(mode, work) {
  const database = await openDatabase();
  return new Promise((resolve, reject) => {
    const transaction = database.transaction(STORE, mode);
    const request = work(transaction.objectStore(STORE));
    transaction.oncomplete = () => {
      database.close();
      resolve(request.result);
    };
    transaction.onerror = transaction.onabort = () => {
      database.close();
      reject(transaction.error || request.error || new Error('the storage refused it'));
    };
  });
}

// In place of the one kept before.
export function storeState(bytes, savedAt) {
  return inStore('readwrite', (store) => store.put({ bytes, savedAt }, KEY));
}

// { bytes, savedAt }, or null when none is kept (or what is kept is not of this shape).
export async function storedState() {
  const kept = await inStore('readonly', (store) => store.get(KEY));
  return kept && kept.bytes instanceof Uint8Array && typeof kept.savedAt === 'number' ? kept : null;
}
