'use strict';
// The fixture game pages of every provider dialect (/__games/<dialect>/index.html) and what the
// app sent them: each page posts every app message it received to /__games/received; tests read
// them with GET /__admin/games/received[?dialect=D] and forget them with /__admin/reset.

const path = require('path');

const PAGE = path.join(__dirname, '..', 'pages', 'game.html');
const DIALECTS = new Set(['generic', 'spin', 'leap', 'everi', 'playngo']);

function register(router, state) {
  state.gamePagesReceived = state.gamePagesReceived || [];
  router.get('/__games/:dialect/index.html', (req, res) => {
    if (!DIALECTS.has(req.params.dialect)) {
      res.status(404).json({ msg: 'no such dialect' });
      return;
    }
    res.set('Cache-Control', 'no-store');
    res.sendFile(PAGE);
  });
  router.post('/__games/received', (req, res) => {
    const body = req.json || {};
    if (typeof body.dialect !== 'string' || typeof body.data !== 'string' || state.gamePagesReceived.length >= 10000) {
      res.status(400).json({ msg: 'not a received message' });
      return;
    }
    state.gamePagesReceived.push({ dialect: body.dialect, data: body.data });
    res.json({ ok: true });
  });
}

function admin(adminRouter, state) {
  adminRouter.get('/games/received', (req, res) => {
    const dialect = req.query.dialect;
    res.json(state.gamePagesReceived.filter((r) => !dialect || r.dialect === dialect));
  });
}

function reset(state) {
  state.gamePagesReceived = [];
}

module.exports = { register, admin, reset };
