'use strict';
// Sign-in, the player profile and its updates, and privacy consents. Players live in
// state.players (by user id); a session hash names its player through state.sessions.

const crypto = require('crypto');

function token() {
  return crypto.randomBytes(16).toString('hex');
}

function players(state) {
  if (!state.players) {
    state.players = new Map();
    state.sessions = new Map();
    state.devices = new Map();
  }
  return state.players;
}

function playerByHash(state, hash) {
  players(state);
  const userId = typeof hash === 'string' ? state.sessions.get(hash) : undefined;
  return userId ? state.players.get(userId) : undefined;
}

function playerById(state, userId) {
  return typeof userId === 'string' ? players(state).get(userId) : undefined;
}

function newPlayer(state, device) {
  const userId = crypto.randomBytes(12).toString('hex');
  const player = {
    id: userId,
    username: `Guest${userId.slice(-5)}`,
    coins: 250000,
    consDays: 1,
    numOfSessions: 0,
    loyaltyPoints: 0,
    xpLevel: 1,
    xp: 0,
    xpLevelStart: 0,
    xpLevelEnd: 1000,
    createAt: new Date().toISOString(),
    devices: device ? [device] : [],
    consents: [],
    claimedCampaigns: new Set(),
  };
  players(state).set(userId, player);
  return player;
}

// A new session for the player: the reply of every sign-in.
function signIn(state, player) {
  const hmac = token();
  state.sessions.set(hmac, player.id);
  player.numOfSessions += 1;
  return { username: player.username, hmac, hmacext: `${hmac}.${token()}`, userid: player.id, token: token(), errorCode: 0, msg: 'ok' };
}

function profile(player) {
  return {
    id: player.id,
    username: player.username,
    nickname: player.nickname,
    avatarUrl: player.avatarUrl,
    email: player.email,
    createAt: player.createAt,
    coins: player.coins,
    consDays: player.consDays,
    currentCohorts: ['default'],
    numOfSessions: player.numOfSessions,
    loyaltyPoints: player.loyaltyPoints,
    tickets: 0,
    disable: false,
    fbUser: false,
    paying: false,
    devices: player.devices,
    xpLevelStart: player.xpLevelStart,
    xpLevelEnd: player.xpLevelEnd,
    xp: player.xp,
    xpLevel: player.xpLevel,
    loyaltyTierId: 'bronze',
    gifts: { redeemPeriodReset: 0, redeemCountRemaining: 5, sent: [], recv: [] },
    totalPurchase: 0,
    piggyBankBalance: 1200,
    loyaltyTier: { _id: 'bronze', rank: 1, name: 'Bronze', requiredLoyaltyPoints: 0, coinPackageBonusPercent: 0, dailyWheelMultiplier: 1, deleted: false },
    timeNow: new Date().toISOString(),
    boosters: [],
    banned: false,
  };
}

const invalid = { msg: 'Invalid session' };

function withPlayer(state, find, handler) {
  return (req, res) => {
    const player = find(req);
    if (!player) {
      res.status(401).json(invalid);
      return;
    }
    handler(req, res, player, req.json || {});
  };
}

function register(router, state) {
  players(state);
  const byBodyHash = (req) => playerByHash(state, (req.json || {}).hash);

  router.post('/guest', (req, res) => res.json(signIn(state, newPlayer(state))));

  router.post('/auth/v4', (req, res) => {
    const body = req.json || {};
    const device = body.deviceDesc || {};
    const deviceId = Array.isArray(device.deviceID) && device.deviceID[0] ? device.deviceID[0].id : undefined;
    let player = playerById(state, body.userID);
    if (!player && deviceId) player = playerById(state, state.devices.get(deviceId));
    if (!player) player = newPlayer(state, device);
    if (deviceId) state.devices.set(deviceId, player.id);
    res.json(signIn(state, player));
  });

  router.post('/fbapi', (req, res) => {
    const body = req.json || {};
    if (!body.accessToken) {
      res.json({ errorCode: 1, msg: 'missing access token' });
      return;
    }
    res.json(signIn(state, newPlayer(state)));
  });

  router.get('/me', withPlayer(state, (req) => playerByHash(state, req.query.hash), (req, res, player) => {
    res.json({ msg: 'ok', user: profile(player) });
  }));

  router.post('/updateConsDays', withPlayer(state, byBodyHash, (req, res, player) => {
    player.consDays += 1;
    res.json({ msg: 'ok' });
  }));

  router.post('/updateAdvertId', withPlayer(state, byBodyHash, (req, res, player, body) => {
    player.advertId = body.advertId;
    res.json({ msg: 'ok' });
  }));

  const update = (path, member, check) =>
    router.post(path, withPlayer(state, byBodyHash, (req, res, player, body) => {
      const value = body[member];
      if (typeof value !== 'string' || !check(value)) {
        res.json({ errorCode: 1, message: `invalid ${member}` });
        return;
      }
      player[member] = value;
      res.json({ errorCode: 0, message: 'ok' });
    }));
  update('/setNickname', 'nickname', (v) => v.length >= 3 && v.length <= 20);
  update('/setAvatar', 'avatarUrl', (v) => v.length > 0);
  update('/setEmail', 'email', (v) => /^[^@\s]+@[^@\s]+\.[^@\s]+$/.test(v));
  update('/chosenleaderboard', 'leaderboardId', (v) => v.length > 0);

  router.post('/gdpr/getUserConsents', withPlayer(state, byBodyHash, (req, res, player) => {
    res.json({ consents: player.consents });
  }));

  router.post('/gdpr/setUserConsents', withPlayer(state, byBodyHash, (req, res, player, body) => {
    for (const consent of Array.isArray(body.consents) ? body.consents : []) {
      player.consents = player.consents.filter((c) => c.consentType !== consent.consentType);
      player.consents.push(consent);
    }
    res.json({ message: 'ok' });
  }));
}

module.exports = { register, playerByHash, playerById };
