'use strict';
// Launch tokens and the remote game-server gateway of the outside game providers. The gateway's
// key is the simulator's setting GATEWAY_API_KEY (or the value below when unset); calls with
// another key are refused inside a successful reply, as the gateway does.

const crypto = require('crypto');

const gatewayKey = () => process.env.GATEWAY_API_KEY || 'simulator-gateway-key';
const token = (prefix, hash, gameId) =>
  prefix + crypto.createHash('sha256').update(`${prefix}|${hash}|${gameId}`).digest('hex').slice(0, 32);

function register(router, state) {
  state.spins = state.spins || 0;
  // Issued tokens name their session, so the fixture pages' round calls find the player.
  state.launchTokens = state.launchTokens || new Map();

  const launch = (prefix) => (req, res) => {
    const body = req.json || {};
    if (!body.hash) {
      res.status(401).json({ msg: 'missing hash' });
      return;
    }
    if (!body.gameId) {
      res.json({ status: 'error', token: '' });
      return;
    }
    const issued = token(prefix, body.hash, body.gameId);
    if (state.launchTokens.size < 10000) state.launchTokens.set(issued, body.hash);
    res.json({ status: 'ok', token: issued });
  };
  router.post('/thornax/getToken', launch('thx-'));
  router.post('/everi/getToken', launch('evr-'));
  router.post('/playngo/getToken', launch('png-'));

  const keyed = (keyName) => (req, res) => {
    const body = req.json || {};
    const ok = body[keyName] === gatewayKey();
    res.json({ status: ok ? 'ok' : 'unauthorized', requestId: body.requestId || '' });
  };
  router.post('/thornax/getBalance', keyed('apikey'));
  router.post('/thornax/updateBalance', keyed('apikey'));
  router.post('/thornax/cancel', keyed('apiKey'));

  router.post('/thornax/spin', (req, res) => {
    const body = req.json || {};
    if (!body.hash) {
      res.status(401).json({ msg: 'missing hash' });
      return;
    }
    state.spins += 1;
    const valid = Number.isInteger(body.wager) && body.wager > 0 && body.spinnumber >= 1 && body.spinnumber <= body.numspins;
    res.json({ status: valid ? 'ok' : 'rejected', requestId: `spin-${state.spins}` });
  });
}

module.exports = { register };
