#!/usr/bin/env node
// Makes a content bundle of small generated pictures with GNU tar: a manifest, then one PNG per
// sprite, in the order given.
//
//   node make-bundle.js OUT.bundle NAME:WIDTHxHEIGHT...
//
// As a module: makeBundle([{name, width, height}]) returns the bundle's bytes; makeAssetBundle
// takes assets of any kind: sprites as above, others as {name, kind, text}.
'use strict';

const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const { encodePng } = require('./png');

// An RGBA picture with a gradient made from its name, so pictures differ.
function png(name, width, height) {
  const seed = [...name].reduce((s, ch) => (s * 31 + ch.charCodeAt(0)) & 0xff, 7);
  return encodePng(width, height, (x, y) => [
    (x * 255) / Math.max(1, width - 1),
    (y * 255) / Math.max(1, height - 1),
    seed,
    255,
  ]);
}

function makeBundle(sprites) {
  return makeAssetBundle(sprites.map((s) => ({ ...s, kind: 'sprite' })));
}

function makeAssetBundle(assets) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kestro-bundle-'));
  try {
    const manifest = {
      format: 1,
      assets: assets.map((a) => (a.kind === 'sprite'
        ? { name: a.name, kind: 'sprite', width: a.width, height: a.height }
        : { name: a.name, kind: a.kind })),
    };
    fs.writeFileSync(path.join(dir, 'manifest.json'), JSON.stringify(manifest));
    for (const a of assets) {
      fs.writeFileSync(path.join(dir, a.name), a.kind === 'sprite' ? png(a.name, a.width, a.height) : a.text);
    }
    const out = path.join(dir, 'out.bundle');
    execFileSync('tar', ['--format=ustar', '-cf', out, '-C', dir, 'manifest.json', ...assets.map((a) => a.name)]);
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

module.exports = { makeBundle, makeAssetBundle, png };
