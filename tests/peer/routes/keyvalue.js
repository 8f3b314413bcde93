'use strict';
// The player's key-value store, kept per player. Values are texts on the wire.

const { playerByHash } = require('./user');

function storeOf(player) {
  if (!player.userData) player.userData = new Map();
  return player.userData;
}

function register(router, state) {
  const route = (path, handler) =>
    router.post(path, (req, res) => {
      const body = req.json || {};
      const player = playerByHash(state, body.hash);
      if (!player) {
        res.status(401).json({ msg: 'Invalid session' });
        return;
      }
      handler(res, storeOf(player), body);
    });

  route('/setuserdata', (res, data, body) => {
    if (typeof body.key !== 'string' || body.key === '') {
      res.json({ msg: 'key required' });
      return;
    }
    data.set(body.key, { value: body.value == null ? '' : String(body.value), public: body.public === true });
    res.json({ msg: 'ok' });
  });

  route('/getuserdata', (res, data, body) => {
    const entry = data.get(body.key);
    if (!entry) res.json({ msg: 'not found' });
    else res.json({ msg: 'ok', value: entry.value, public: entry.public });
  });

  route('/getalluserdata', (res, data) => {
    res.json({ msg: 'ok', values: [...data].map(([key, entry]) => ({ key, value: entry.value, public: entry.public })) });
  });

  route('/deleteuserdata', (res, data, body) => {
    res.json({ msg: data.delete(body.key) ? 'ok' : 'not found' });
  });
}

module.exports = { register };
