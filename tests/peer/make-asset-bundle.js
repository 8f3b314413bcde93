#!/usr/bin/env node
// Makes a content bundle of any asset kinds with GNU tar: generated pictures (PNG), skeleton
// data (JSON), materials and texts (as given) and sound clips (a PCM WAV tone).
//
//   node make-asset-bundle.js OUT.bundle ASSETS.json
//
// ASSETS.json: [{name, kind: "sprite", width, height} | {name, kind: "skeleton", animations:
// {idle: 1.5}, skins: ["default"]} | {name, kind: "material"|"text", text} | {name, kind:
// "audio", seconds}], in bundle order. As a module: makeAssetBundle(assets) returns the bytes.
'use strict';

const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const { png } = require('./make-bundle');

// A mono 16-bit PCM tone whose pitch comes from its name, so clips differ.
function wav(name, seconds) {
  const rate = 8000;
  const samples = Math.max(1, Math.round(rate * seconds));
  const pitch = 220 + ([...name].reduce((s, ch) => s + ch.charCodeAt(0), 0) % 440);
  const data = Buffer.alloc(samples * 2);
  for (let i = 0; i < samples; i++) data.writeInt16LE(Math.round(8000 * Math.sin((2 * Math.PI * pitch * i) / rate)), i * 2);
  const header = Buffer.alloc(44);
  header.write('RIFF', 0);
  header.writeUInt32LE(36 + data.length, 4);
  header.write('WAVE', 8);
  header.write('fmt ', 12);
  header.writeUInt32LE(16, 16);
  header.writeUInt16LE(1, 20); // PCM
  header.writeUInt16LE(1, 22); // mono
  header.writeUInt32LE(rate, 24);
  header.writeUInt32LE(rate * 2, 28);
  header.writeUInt16LE(2, 32);
  header.writeUInt16LE(16, 34);
  header.write('data', 36);
  header.writeUInt32LE(data.length, 40);
  return Buffer.concat([header, data]);
}

function memberBytes(asset) {
  switch (asset.kind) {
    case 'sprite':
      return png(asset.name, asset.width, asset.height);
    case 'skeleton':
      return Buffer.from(JSON.stringify({ animations: asset.animations || { idle: 1 }, skins: asset.skins || ['default'] }));
    case 'material':
    case 'text':
      return Buffer.from(asset.text !== undefined ? String(asset.text) : `${asset.kind} ${asset.name}`);
    case 'audio':
      return wav(asset.name, asset.seconds || 0.25);
    default:
      throw new Error(`unknown asset kind: ${asset.kind}`);
  }
}

function manifestEntry(asset) {
  const entry = { name: asset.name, kind: asset.kind };
  if (asset.kind === 'sprite') Object.assign(entry, { width: asset.width, height: asset.height });
  return entry;
}

function makeAssetBundle(assets) {
  for (const a of assets) if (!/^[^/\\]+$/.test(a.name) || a.name === '.' || a.name === '..') throw new Error(`bad asset name: ${a.name}`);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kestro-asset-bundle-'));
  try {
    fs.writeFileSync(path.join(dir, 'manifest.json'), JSON.stringify({ format: 1, assets: assets.map(manifestEntry) }));
    for (const a of assets) fs.writeFileSync(path.join(dir, a.name), memberBytes(a));
    const out = path.join(dir, 'out.bundle');
    execFileSync('tar', ['--format=ustar', '-cf', out, '-C', dir, 'manifest.json', ...assets.map((a) => a.name)]);
    return fs.readFileSync(out);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

if (require.main === module) {
  const [out, list] = process.argv.slice(2);
  if (!out || !list) {
    console.error('usage: make-asset-bundle.js OUT.bundle ASSETS.json');
    process.exit(2);
  }
  fs.writeFileSync(out, makeAssetBundle(JSON.parse(fs.readFileSync(list, 'utf8'))));
}

// Puts a table of named bundles ({word: [path, () => assets]}) into the served set, each with its
// admin fault and delay; "missing" takes a bundle away. Returns what was served, by word.
function publishBundles(state, table, faults = {}, delays = {}) {
  const made = {};
  for (const [word, [at, assets]] of Object.entries(table)) {
    if (faults[word] === 'missing') {
      state.bundles.delete(at);
      continue;
    }
    const bytes = makeAssetBundle(assets());
    state.bundles.set(at, { bytes, fault: faults[word] || '', delayMs: Number(delays[word]) || 0 });
    made[word] = { path: at, size: bytes.length };
  }
  return made;
}

module.exports = { makeAssetBundle, publishBundles, wav };
