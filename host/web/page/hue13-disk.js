// hue13-disk.js — the page's files kept in the browser's storage (IndexedDB), by name, so a
// reload finds the palettes saved before. Without storage (a private window may refuse it, or the
// origin's storage is full) the page keeps its files for this visit only, and says so.
'use strict';

const hue13Disk = (() => {
  let database = null;

  function request(req) {
    return new Promise((resolve, reject) => {
      req.onsuccess = () => resolve(req.result);
      req.onerror = () => reject(req.error);
    });
  }

  async function open() {
    if (!database) {
      const req = indexedDB.open('hue13', 1);
      req.onupgradeneeded = () => req.result.createObjectStore('files');
      database = request(req);
    }
    return database;
  }

  async function store(mode) {
    return (await open()).transaction('files', mode).objectStore('files');
  }

  // Every kept file: [[name, Uint8Array], ...].
  async function all() {
    try {
      const files = await store('readonly');
      const [names, contents] = await Promise.all([request(files.getAllKeys()),
                                                   request(files.getAll())]);
      return names.map((name, i) => [name, new Uint8Array(contents[i])]);
    } catch (error) {
      console.warn('hue13: the browser keeps no files for this page:', error);
      return [];
    }
  }

  // Keeps a file; resolves to whether the browser kept it. A full storage (QuotaExceededError)
  // shows when the transaction ends, not when the put is asked for, so that end is awaited.
  async function put(name, bytes) {
    try {
      const transaction = (await open()).transaction('files', 'readwrite');
      transaction.objectStore('files').put(bytes.slice(), name);
      await new Promise((resolve, reject) => {
        transaction.oncomplete = resolve;
        transaction.onabort = () => reject(transaction.error);
        transaction.onerror = () => reject(transaction.error);
      });
      return true;
    } catch (error) {
      console.warn('hue13: cannot keep ' + name + ':', error);
      return false;
    }
  }

  return { all, put };
})();
