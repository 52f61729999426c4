// The game's data for the page, packed into one file that the page unpacks
// into its read-only C:\VT3: for every file, its name's length (2 bytes,
// little-endian), the name (UTF-8), its size (4 bytes) and its bytes.
//   node web/pack.mjs DATA_DIR OUT_FILE
import {readdirSync, readFileSync, statSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';
import {fileURLToPath} from 'node:url';

// [[name, bytes], ...] -> one Buffer
export function pack(files) {
  const parts = [];
  for (const [name, bytes] of files) {
    const n = Buffer.from(name, 'utf8');
    const head = Buffer.alloc(2 + n.length + 4);
    head.writeUInt16LE(n.length, 0);
    n.copy(head, 2);
    head.writeUInt32LE(bytes.length, 2 + n.length);
    parts.push(head, bytes);
  }
  return Buffer.concat(parts);
}

// The game's files of a directory: those that an installed game has.
export function dataFiles(dir) {
  return readdirSync(dir).sort()
    .filter((name) => /\.(gfx|lev|dat|txt)$/.test(name) && statSync(join(dir, name)).isFile())
    .map((name) => [name, readFileSync(join(dir, name))]);
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [dir, out] = process.argv.slice(2);
  writeFileSync(out, pack(dataFiles(dir)));
}
