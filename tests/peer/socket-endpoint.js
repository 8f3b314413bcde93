'use strict';
// The simulator's live socket: a socket.io server on the simulator's own HTTP server (path
// /socket.io, WebSocket transport only) that pushes whatever a test asks for to every connected
// client, and records each handshake.
//
// Admin interface (JSON), mounted under /__admin:
//   POST /push               {event, payload | args, withSocketId, then}
//                            Emits the event to every connected client with the payload (or the
//                            argument list). withSocketId: the payload object gets each client's
//                            socket id as "socketId". then: "kick" (server-side disconnect) or
//                            "drop" (close the transport) after the push. Answers {delivered}.
//   POST /socket/disconnect  {how: "kick" | "drop"}  ends every connection from the server side
//   POST /socket/refuse      {count}                 refuses the next count connections
//   POST /socket/refuse-namespace {count}            refuses the next count namespace joins
//                                                    (a middleware's connect error)
//   POST /socket/raw         {frames}                writes these text frames as they are
//   POST /socket/stall-close                         the current connections never answer the
//                                                    client's closing handshake: they stay open
//                                                    until the client drops them
//   GET  /socket/handshakes  [{url, query}]          every handshake so far, oldest first
//   GET  /socket/clients     {connected, transports} sockets in the namespace, and Engine.IO
//                                                    connections still open (closing ones too)
//   GET  /socket/disconnects [reason]                why each connection ended, oldest first
//   POST /balance            {hash, coins, reason, xpLevel}
//                            Changes the coins of the session's player by coins (and sets its
//                            level when xpLevel is given), then sends the "balance" message to
//                            the clients connected with that session; a missing reason is left
//                            out of the message. Answers {delivered, coins}; 404 for an unknown
//                            session.
// A connection whose "hashid" the simulator did not issue (routes/user.js) is refused with a
// connect error "Invalid session".
// POST /__admin/reset also forgets the handshakes, the disconnects and the refusals.

const { Server } = require('socket.io');
const { sendDemoPushes } = require('./demo-pushes');
const { credit } = require('./balance');
const { playerByHash, isIssued } = require('./routes/user');

function attach(server, admin, options = {}) {
  let handshakes = [];
  let refuseLeft = 0;
  let refuseNamespaceLeft = 0;
  let disconnects = [];

  const io = new Server(server, {
    path: '/socket.io',
    transports: ['websocket'],
    allowEIO3: Boolean(options.eio3),
    allowRequest: (req, callback) => {
      if (refuseLeft > 0) {
        refuseLeft--;
        callback('refused by the simulator', false);
        return;
      }
      callback(null, true);
    },
  });

  io.use((socket, next) => {
    // Only a session the simulator issued may open the socket.
    if (!isIssued(options.state || {}, socket.handshake.query.hashid)) {
      next(new Error('Invalid session'));
      return;
    }
    if (refuseNamespaceLeft > 0) {
      refuseNamespaceLeft--;
      next(new Error('not allowed by the simulator'));
      return;
    }
    next();
  });

  io.on('connection', (socket) => {
    handshakes.push({ url: socket.request.url, query: socket.handshake.query });
    socket.on('disconnect', (reason) => disconnects.push(reason));
    if (options.demo) sendDemoPushes(socket);
  });

  // The client sends its session hash without trailing "=".
  const bare = (hash) => String(hash).replace(/=+$/, '');
  const state = options.state || {};
  state.demo = Boolean(options.demo);
  state.pushToSession = (hash, event, payload) => {
    let delivered = 0;
    for (const socket of io.of('/').sockets.values()) {
      if (bare(socket.handshake.query.hashid || '') === bare(hash)) {
        socket.emit(event, payload);
        delivered++;
      }
    }
    return delivered;
  };

  admin.post('/balance', (req, res) => {
    const body = req.body || {};
    const player = playerByHash(state, body.hash);
    if (!player) {
      res.status(404).json({ msg: 'unknown session' });
      return;
    }
    if (Number.isInteger(body.xpLevel)) player.xpLevel = body.xpLevel;
    const delivered = credit(state, player, Number.isInteger(body.coins) ? body.coins : 0, body.reason);
    res.json({ delivered, coins: player.coins });
  });

  const endAll = (how) => {
    for (const socket of io.of('/').sockets.values()) {
      if (how === 'drop') socket.conn.close();
      else socket.disconnect(true);
    }
  };

  admin.post('/push', (req, res) => {
    const body = req.body || {};
    if (typeof body.event !== 'string' || body.event === '') {
      res.status(400).json({ msg: 'event is required' });
      return;
    }
    let delivered = 0;
    for (const socket of io.of('/').sockets.values()) {
      let args = Array.isArray(body.args) ? body.args : body.payload === undefined ? [] : [body.payload];
      if (body.withSocketId && args.length > 0 && args[0] && typeof args[0] === 'object') {
        args = [Object.assign({}, args[0], { socketId: socket.id }), ...args.slice(1)];
      }
      socket.emit(body.event, ...args);
      delivered++;
    }
    if (body.then) endAll(body.then);
    res.json({ delivered });
  });

  admin.post('/socket/disconnect', (req, res) => {
    endAll((req.body || {}).how);
    res.status(204).end();
  });

  admin.post('/socket/refuse', (req, res) => {
    refuseLeft = Number((req.body || {}).count) || 0;
    res.status(204).end();
  });

  admin.post('/socket/refuse-namespace', (req, res) => {
    refuseNamespaceLeft = Number((req.body || {}).count) || 0;
    res.status(204).end();
  });

  admin.post('/socket/raw', (req, res) => {
    const frames = (req.body || {}).frames || [];
    for (const socket of io.of('/').sockets.values()) {
      for (const frame of frames) socket.conn.transport.socket.send(frame);
    }
    res.status(204).end();
  });

  admin.post('/socket/stall-close', (req, res) => {
    for (const socket of io.of('/').sockets.values()) {
      // The WebSocket answers a close frame by calling its own close(); without it the client's
      // closing handshake waits for ever.
      socket.conn.transport.socket.close = () => {};
    }
    res.status(204).end();
  });

  admin.get('/socket/handshakes', (req, res) => res.json(handshakes));
  admin.get('/socket/disconnects', (req, res) => res.json(disconnects));
  admin.get('/socket/clients', (req, res) =>
    res.json({ connected: io.of('/').sockets.size, transports: io.engine.clientsCount }));

  return {
    reset() {
      handshakes = [];
      disconnects = [];
      refuseLeft = 0;
      refuseNamespaceLeft = 0;
    },
  };
}

module.exports = { attach };
