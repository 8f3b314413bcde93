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

const { makeBundle } = require('../make-bundle');

function register(router, state) {
  state.bundles = state.bundles || new Map();
  router.get('/hc/index.html', (req, res) => {
    res.type('html').send('<!doctype html><html><head><title>Help Centre</title></head><body>Help Centre</body></html>');
  });
  router.use((req, res, next) => {
    const bundle = req.method === 'GET' && state.bundles.get(req.path);
    if (!bundle) return next();
    const send = () => {
      const bytes = bundle.bytes;
      const headers = { 'Content-Type': 'application/octet-stream', 'Content-Length': bytes.length };
      switch (bundle.fault) {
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
}

function reset(state) {
  state.bundles = new Map();
}

module.exports = { register, admin, reset };
