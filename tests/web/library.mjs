// One of the page's --js-library files, read in node as emscripten reads
// it: its mergeInto hands over the file's objects, and each $Name object is
// there under its Name, as in the built program, for the others to call.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import vm from 'node:vm';

const folder = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../src/platform/web');

export function library(file) {
  const merged = {};
  const context = vm.createContext({
    URL,
    mergeInto: (into, objects) => Object.assign(merged, objects),
    LibraryManager: { library: {} },
  });
  vm.runInContext(fs.readFileSync(path.join(folder, file), 'utf8'), context, { filename: file });
  const objects = {};
  for (const [name, value] of Object.entries(merged)) {
    if (name.startsWith('$') && !name.endsWith('__deps')) {
      context[name.slice(1)] = value;
      objects[name.slice(1)] = value;
    }
  }
  return objects;
}
