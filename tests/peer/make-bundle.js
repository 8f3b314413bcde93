#!/usr/bin/env node
// Makes a content bundle of small generated pictures with GNU tar: a manifest, then one PNG per
// sprite, in the order given.
//
//   node make-bundle.js OUT.bundle NAME:WIDTHxHEIGHT...
//
// As a module: makeBundle([{name, width, height}]) returns the bundle's bytes.
'use strict';

const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');

const crcTable = (() => {
  const table = new Uint32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c >>> 0;
  }
  return table;
})();

function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([length, body, crc]);
}

// An RGBA picture with a gradient made from its name, so pictures differ.
function png(name, width, height) {
  const seed = [...name].reduce((s, ch) => (s * 31 + ch.charCodeAt(0)) & 0xff, 7);
  const rows = [];
  for (let y = 0; y < height; y++) {
    const row = Buffer.alloc(1 + width * 4);
    for (let x = 0; x < width; x++) {
      row[1 + x * 4] = (x * 255) / Math.max(1, width - 1);
      row[2 + x * 4] = (y * 255) / Math.max(1, height - 1);
      row[3 + x * 4] = seed;
      row[4 + x * 4] = 255;
    }
    rows.push(row);
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8; // bit depth
  header[9] = 6; // RGBA
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', zlib.deflateSync(Buffer.concat(rows))),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

function makeBundle(sprites) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kestro-bundle-'));
  try {
    const manifest = {
      format: 1,
      assets: sprites.map((s) => ({ name: s.name, kind: 'sprite', width: s.width, height: s.height })),
    };
    fs.writeFileSync(path.join(dir, 'manifest.json'), JSON.stringify(manifest));
    for (const s of sprites) fs.writeFileSync(path.join(dir, s.name), png(s.name, s.width, s.height));
    const out = path.join(dir, 'out.bundle');
    execFileSync('tar', ['--format=ustar', '-cf', out, '-C', dir, 'manifest.json', ...sprites.map((s) => s.name)]);
    return fs.readFileSync(out);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

function parseSprite(text) {
  const m = /^([^:/\\]+):(\d+)x(\d+)$/.exec(text);
  if (!m) throw new Error(`not NAME:WIDTHxHEIGHT: ${text}`);
  return { name: m[1], width: Number(m[2]), height: Number(m[3]) };
}

if (require.main === module) {
  const [out, ...specs] = process.argv.slice(2);
  if (!out) {
    console.error('usage: make-bundle.js OUT.bundle NAME:WIDTHxHEIGHT...');
    process.exit(2);
  }
  fs.writeFileSync(out, makeBundle(specs.map(parseSprite)));
}

module.exports = { makeBundle, png };
