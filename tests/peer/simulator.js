#!/usr/bin/env node
// The game-hub simulator: answers the routes that a test registers through /__admin/ and
// records every other request exactly as it arrived.
//
//   node simulator.js --port 0 [--tls cert.pem key.pem] [--test-hosts cert.pem key.pem] [--eio3]
//                     [--demo] [--web-games] [--session HASH]...
//   (--demo: each new live-socket client gets one push of every kind, see demo-pushes.js, and
//   --web-games is implied; --web-games: the navigation's games also hold the fixture web games
//   of every launch road, data/web-games.js, and lead the main row's game lists;
//   --test-hosts: the same port also answers https with that certificate of the test host names
//   (*.example.test, which the browser maps to the loopback address), and the fixture web games
//   are addressed at https://games.example.test:<port>;
//   --session: issues that session hash, for a new player, before the first request)
//
// Prints "READY <port>" once it listens on 127.0.0.1.
//
// Admin interface (JSON):
//   POST /__admin/routes   {method, path, status, body | json, headers, delayMs, fault, gzip}
//                          Answers for one method and path are used in order; the last one
//                          stays, unless once: true (then the family answers after it). gzip: true sends the body gzip-encoded (Content-Encoding). fault: "drop" (close without answer), "truncate" (body shorter
//                          than announced), "garbage" (not HTTP), "stall" (headers, then
//                          nothing).
//   GET  /__admin/requests [{method, url, path, query, headers: [[name, value]...], body,
//                          remotePort}]
//   POST /__admin/delay    {ms}  every later answer (registered or a family's) waits this long
//   POST /__admin/reset    forget routes, requests and the delay, and bring the families' data back
//   Families add their own admin routes (routes/config.js: /__admin/config/remove).
//
// The live socket (socket.io on /socket.io, WebSocket only; --eio3 also admits Engine.IO 3
// clients) and its admin routes are described in socket-endpoint.js.
//
// Without a registered answer, the game-hub routes of routes/*.js answer with plausible data
// (each module exports register(router, state); handlers read the parsed body as req.json).
'use strict';

const express = require('express');
const fs = require('fs');
const http = require('http');
const https = require('https');

function parseArgs(argv) {
  const options = { port: 0, tls: null, testHosts: null, eio3: false, demo: false, webGames: false, sessions: [] };
  for (let i = 0; i < argv.length; i++) {
    if (argv[i] === '--port') options.port = Number(argv[++i]);
    else if (argv[i] === '--tls') options.tls = { cert: argv[++i], key: argv[++i] };
    else if (argv[i] === '--test-hosts') options.testHosts = { cert: argv[++i], key: argv[++i] };
    else if (argv[i] === '--eio3') options.eio3 = true;
    else if (argv[i] === '--demo') options.demo = true;
    else if (argv[i] === '--web-games') options.webGames = true;
    else if (argv[i] === '--session') options.sessions.push(argv[++i]);
    else throw new Error(`unknown argument ${argv[i]}`);
  }
  return options;
}

const path = require('path');
const zlib = require('zlib');
const socketEndpoint = require('./socket-endpoint');

const routes = new Map();
const state = {};
let requests = [];
const stalled = new Set();
let answerDelayMs = 0;

function routeKey(method, path) {
  return `${String(method).toUpperCase()} ${path}`;
}

function takeAnswer(method, path) {
  const queue = routes.get(routeKey(method, path));
  if (!queue || queue.length === 0) return null;
  // A one-time answer goes after its use, and the family's own answers follow it.
  if (queue[0].once) return queue.shift();
  return queue.length > 1 ? queue.shift() : queue[0];
}

function bodyOf(answer) {
  if (answer.json !== undefined) return Buffer.from(JSON.stringify(answer.json), 'utf8');
  return Buffer.from(answer.body || '', 'utf8');
}

function answerWith(req, res, answer) {
  let body = bodyOf(answer);
  const headers = Object.assign({}, answer.headers || {});
  if (answer.gzip) {
    body = zlib.gzipSync(body);
    headers['Content-Encoding'] = 'gzip';
  }
  if (answer.json !== undefined && !Object.keys(headers).some((h) => h.toLowerCase() === 'content-type')) {
    headers['Content-Type'] = 'application/json; charset=utf-8';
  }
  switch (answer.fault) {
    case 'drop':
      req.socket.destroy();
      return;
    case 'garbage':
      req.socket.end('THIS IS NOT HTTP\r\n\r\n');
      return;
    case 'truncate':
      res.writeHead(answer.status || 200, Object.assign(headers, { 'Content-Length': body.length + 100 }));
      res.write(body, () => req.socket.destroy());
      return;
    case 'stall':
      res.writeHead(answer.status || 200, Object.assign(headers, { 'Content-Length': body.length + 100 }));
      res.flushHeaders();
      stalled.add(req.socket);
      req.socket.on('close', () => stalled.delete(req.socket));
      return;
    default:
      res.writeHead(answer.status || 200, Object.assign(headers, { 'Content-Length': body.length }));
      res.end(body);
  }
}

// A family module may also export admin(adminRouter, state) for admin routes of its own and
// reset(state), called by /__admin/reset.
function loadFamilies(admin) {
  const router = express.Router();
  const resets = [];
  const dir = path.join(__dirname, 'routes');
  if (fs.existsSync(dir)) {
    for (const file of fs.readdirSync(dir).sort()) {
      if (!file.endsWith('.js')) continue;
      const family = require(path.join(dir, file));
      family.register(router, state);
      if (family.admin) family.admin(admin, state);
      if (family.reset) resets.push(family.reset);
    }
  }
  return { router, reset: () => resets.forEach((reset) => reset(state)) };
}

function parsedBody(req) {
  if (!Buffer.isBuffer(req.body) || req.body.length === 0) return undefined;
  try {
    return JSON.parse(req.body.toString('utf8'));
  } catch (e) {
    return undefined;
  }
}

// extraAdmin: more admin routes; onReset: called by /__admin/reset.
function makeApp(extraAdmin, onReset) {
  const app = express();
  app.disable('x-powered-by');
  app.disable('etag');

  const admin = express.Router();
  admin.use(express.json({ limit: '10mb' }));
  const loaded = loadFamilies(admin);
  const families = loaded.router;
  admin.post('/routes', (req, res) => {
    const answer = req.body || {};
    if (!answer.method || !answer.path) {
      res.status(400).json({ msg: 'method and path are required' });
      return;
    }
    const key = routeKey(answer.method, answer.path);
    if (!routes.has(key)) routes.set(key, []);
    routes.get(key).push(answer);
    res.status(204).end();
  });
  admin.get('/requests', (req, res) => res.json(requests));
  admin.post('/delay', (req, res) => {
    answerDelayMs = Math.max(0, Number((req.body || {}).ms) || 0);
    res.status(204).end();
  });
  admin.post('/reset', (req, res) => {
    routes.clear();
    requests = [];
    answerDelayMs = 0;
    for (const socket of stalled) socket.destroy();
    stalled.clear();
    loaded.reset();
    onReset();
    res.status(204).end();
  });
  admin.use(extraAdmin);
  app.use('/__admin', admin);
  // Fixture pages of the web view tests; a missing one is a 404.
  app.use('/__pages', express.static(path.join(__dirname, 'pages'), { fallthrough: false, etag: false }));
  // A count that the browser may keep for an hour: a new number shows that its cache was cleared.
  let cachedCount = 0;
  app.get('/__cached', (req, res) => {
    cachedCount += 1;
    res.set('Cache-Control', 'max-age=3600').type('text/plain').send(String(cachedCount));
  });

  app.use(express.raw({ type: () => true, limit: '50mb' }));
  app.use((req, res) => {
    const url = req.originalUrl;
    const mark = url.indexOf('?');
    const urlPath = mark < 0 ? url : url.slice(0, mark);
    const headers = [];
    for (let i = 0; i + 1 < req.rawHeaders.length; i += 2) headers.push([req.rawHeaders[i], req.rawHeaders[i + 1]]);
    requests.push({
      method: req.method,
      url,
      path: urlPath,
      query: mark < 0 ? null : url.slice(mark + 1),
      headers,
      body: Buffer.isBuffer(req.body) ? req.body.toString('utf8') : '',
      remotePort: req.socket.remotePort,
    });

    const answer = takeAnswer(req.method, urlPath);
    const respond = () => {
      if (!answer) {
        req.json = parsedBody(req);
        families(req, res, () => res.status(404).json({ msg: `no answer registered for ${req.method} ${urlPath}` }));
        return;
      }
      const delay = Number(answer.delayMs) || 0;
      if (delay > 0) setTimeout(() => answerWith(req, res, answer), delay);
      else answerWith(req, res, answer);
    };
    if (answerDelayMs > 0) setTimeout(respond, answerDelayMs);
    else respond();
  });
  return app;
}

// One port for both: a connection whose first byte opens a TLS handshake goes to the https
// server, every other to the plain one (the game hub, the admin interface, the socket).
function bothSchemes(plain, secure) {
  const net = require('net');
  return net.createServer((connection) => {
    connection.once('data', (first) => {
      connection.pause();
      connection.unshift(first);
      (first[0] === 0x16 ? secure : plain).emit('connection', connection);
      process.nextTick(() => connection.resume());
    });
    connection.on('error', () => connection.destroy());
  });
}

function main() {
  const options = parseArgs(process.argv.slice(2));
  state.webGames = options.webGames || options.demo;
  const socketAdmin = express.Router();
  let socket = null;
  const app = makeApp(socketAdmin, () => socket && socket.reset());
  const server = options.tls
    ? https.createServer({ cert: fs.readFileSync(options.tls.cert), key: fs.readFileSync(options.tls.key) }, app)
    : http.createServer(app);
  socket = socketEndpoint.attach(server, socketAdmin, { eio3: options.eio3, demo: options.demo, state });
  for (const hash of options.sessions) require('./routes/user').issue(state, hash);
  const front = options.testHosts ? bothSchemes(server, https.createServer(
    { cert: fs.readFileSync(options.testHosts.cert), key: fs.readFileSync(options.testHosts.key) }, app)) : server;
  front.listen(options.port, '127.0.0.1', () => {
    const port = front.address().port;
    if (options.testHosts) state.pagesOrigin = `https://games.example.test:${port}`;
    process.stdout.write(`READY ${port}\n`);
  });
  const stop = () => process.exit(0);
  process.on('SIGTERM', stop);
  process.on('SIGINT', stop);
}

main();
