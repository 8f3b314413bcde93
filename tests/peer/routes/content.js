'use strict';
// The content server's files, which the built-in configuration finds at the game hub's own
// address: the help-centre page that the client's internet check fetches, and content bundles.
//
// Admin: POST /__admin/content/bundle {path, sprites: [{name, width, height}], fault, delayMs}
// makes a bundle of generated pictures (make-bundle.js, with GNU tar) and serves it at path.
// fault: "fail" (500), "truncate" (half the announced body, then the connection closes),
// "corrupt" (the bytes of the first block after the first header, the manifest's, inverted: a tar
// reader ignores what follows the end of the archive, so damage there would change nothing), or
// none; delayMs holds the answer back.
// The catalogue's own icon and banner bundles are served at their addresses (content-bundles.js).
// POST /__admin/content/fault {path, fault, delayMs, size} puts a fault on any bundle address
// (made or generated): the faults above, "missing" (404) and "oversize" (the bundle padded with
// zero bytes to size bytes, which a tar reader takes as the end of the archive).

const { makeBundle } = require('../make-bundle');
const { bundleAt } = require('../content-bundles');

function register(router, state) {
  state.bundles = state.bundles || new Map();
  state.contentFaults = state.contentFaults || new Map();
  router.get('/hc/index.html', (req, res) => {
    res.type('html').send('<!doctype html><html><head><title>Help Centre</title></head><body>Help Centre</body></html>');
  });
  router.use((req, res, next) => {
    if (req.method !== 'GET') return next();
    let bundle = state.bundles.get(req.path);
    if (!bundle) {
      const bytes = bundleAt(req.path);
      if (bytes) bundle = { bytes, fault: '', delayMs: 0 };
    }
    const fault = state.contentFaults.get(req.path);
    if (fault) bundle = { bytes: bundle ? bundle.bytes : Buffer.alloc(0), ...fault };
    if (!bundle) return next();
    const send = () => {
      let bytes = bundle.bytes;
      if (bundle.fault === 'oversize') bytes = Buffer.concat([bytes, Buffer.alloc(Math.max(0, bundle.size - bytes.length))]);
      const headers = { 'Content-Type': 'application/octet-stream', 'Content-Length': bytes.length };
      switch (bundle.fault) {
        case 'missing':
          res.status(404).json({ msg: 'no such bundle' });
          return;
        case 'fail':
          res.status(500).json({ msg: 'content server failure' });
          return;
        case 'truncate':
          res.writeHead(200, headers);
          res.write(bytes.subarray(0, Math.floor(bytes.length / 2)), () => res.socket.destroy());
          return;
        case 'corrupt': {
          const damaged = Buffer.from(bytes);
          for (let i = 512; i < Math.min(1024, damaged.length); i++) damaged[i] ^= 0xff;
          res.writeHead(200, headers);
          res.end(damaged);
          return;
        }
        default:
          res.writeHead(200, headers);
          res.end(bytes);
      }
    };
    if (bundle.delayMs > 0) setTimeout(send, bundle.delayMs);
    else send();
  });
}

function admin(adminRouter, state) {
  adminRouter.post('/content/bundle', (req, res) => {
    const body = req.body || {};
    if (typeof body.path !== 'string' || !body.path.startsWith('/') || !Array.isArray(body.sprites)) {
      res.status(400).json({ msg: 'path and sprites are needed' });
      return;
    }
    const bytes = makeBundle(body.sprites);
    state.bundles.set(body.path, { bytes, fault: body.fault || '', delayMs: Number(body.delayMs) || 0 });
    res.json({ path: body.path, size: bytes.length });
  });
  adminRouter.post('/content/fault', (req, res) => {
    const body = req.body || {};
    const faults = ['', 'fail', 'truncate', 'corrupt', 'missing', 'oversize'];
    if (typeof body.path !== 'string' || !body.path.startsWith('/') || !faults.includes(body.fault || '')) {
      res.status(400).json({ msg: `path and a fault of ${faults.join(', ')} are needed` });
      return;
    }
    state.contentFaults.set(body.path, { fault: body.fault || '', delayMs: Number(body.delayMs) || 0, size: Number(body.size) || 0 });
    res.status(204).end();
  });
}

function reset(state) {
  state.bundles = new Map();
  state.contentFaults = new Map();
}

module.exports = { register, admin, reset };
