'use strict';
// The provider side of a web game round: the fixture pages settle their bets and wins here, as a
// provider's game server settles them with the hub, and the player's clients hear the new coins
// on the live socket's "balance" message (balance.js), as from the real hub.
//
//   POST /__games/round/balance {launch}          -> {ok, coins}
//   POST /__games/round/bet     {launch, amount}  -> {ok, coins}; {ok: false, reason:
//                                                    "insufficient", coins} when the coins are
//                                                    fewer than the bet (nothing changes)
//   POST /__games/round/win     {launch, amount}  -> {ok, coins}
// launch is the page's own query: the player is found by the session or player id the launch
// address carries, or by a launch token this simulator issued (routes/providers.js).
// An unknown player answers 401, a bad amount 400. Any origin may call (a game page is served
// from the provider's host, not the hub's).

const { credit } = require('../balance');
const { playerByHash, playerById } = require('./user');

const HASH_KEYS = ['game_session', 'player_id'];
const ID_KEYS = ['playerId', 'user', 'accountId'];
const TOKEN_KEYS = ['token', 'ticket'];

// The extended session hash is the session hash, a dot and a suffix.
function byHash(state, value) {
  const player = playerByHash(state, value);
  if (player) return player;
  const dot = value.lastIndexOf('.');
  return dot > 0 ? playerByHash(state, value.slice(0, dot)) : undefined;
}

function playerOf(state, launch) {
  if (typeof launch !== 'string') return undefined;
  const query = new URLSearchParams(launch.startsWith('?') ? launch.slice(1) : launch);
  for (const key of HASH_KEYS) {
    const value = query.get(key);
    if (value) {
      const player = byHash(state, value);
      if (player) return player;
    }
  }
  for (const key of TOKEN_KEYS) {
    const hash = state.launchTokens && state.launchTokens.get(query.get(key) || '');
    if (hash) {
      const player = byHash(state, hash);
      if (player) return player;
    }
  }
  for (const key of ID_KEYS) {
    const player = playerById(state, query.get(key) || undefined);
    if (player) return player;
  }
  return undefined;
}

function register(router, state) {
  router.post('/__games/round/:step', (req, res) => {
    res.set('Access-Control-Allow-Origin', '*');
    const body = req.json || {};
    const step = req.params.step;
    if (!['balance', 'bet', 'win'].includes(step)) {
      res.status(404).json({ msg: 'no such round step' });
      return;
    }
    const player = playerOf(state, body.launch);
    if (!player) {
      res.status(401).json({ msg: 'unknown player' });
      return;
    }
    if (step === 'balance') {
      res.json({ ok: true, coins: player.coins });
      return;
    }
    const amount = body.amount;
    if (!Number.isSafeInteger(amount) || amount < 0 || amount > 1e12) {
      res.status(400).json({ msg: 'amount must be a whole number of chips' });
      return;
    }
    if (step === 'bet' && player.coins < amount) {
      res.json({ ok: false, reason: 'insufficient', coins: player.coins });
      return;
    }
    credit(state, player, step === 'bet' ? -amount : amount, step === 'bet' ? 'wager' : 'win');
    res.json({ ok: true, coins: player.coins });
  });
}

module.exports = { register };
