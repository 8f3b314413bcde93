'use strict';
// Sign-in, the player profile and its updates, and privacy consents. Players live in
// state.players (by user id); a session hash names its player through state.sessions, and
// only hashes issued here open the other routes and the live socket.
//
// "/auth/v4" with an empty or unknown userID makes a new guest account; a known one answers
// with the same account and a new session. Admin routes:
//   POST /__admin/signin    {regionBlock, consentCountry, errorCode}  switches for the next
//                           sign-ins: region block answers code 1 without a session; consent
//                           country answers code 2 with one; errorCode answers that code
//                           (with a session unless noHash). {} switches all off.
//   POST /__admin/sessions  {hash}  issues a session (for a new player): the given hash or a
//                           fresh one. Answers {hash, userId}.
//   GET  /__admin/players/:id  {id, sessions, userData, consents, nickname, avatarUrl, email} of
//                           one player; 404 unknown.
//
// The profile updates answer {errorCode, message}: "/setNickname" 31 for an empty nickname, 35
// for one of fewer than 3 or more than 20 characters, with control characters or markup, or with
// a refused word; "/setAvatar" 1 for an address that is not http(s); "/setEmail" 10 for a text
// that is not an address.

const crypto = require('crypto');

function token() {
  return crypto.randomBytes(16).toString('hex');
}

function players(state) {
  if (!state.players) {
    state.players = new Map();
    state.sessions = new Map();
    state.signInSwitches = {};
    state.socialAccounts = new Map();
  }
  return state.players;
}

// The client may send a hash without its trailing "=".
function bare(hash) {
  return String(hash).replace(/=+$/, '');
}

function isIssued(state, hash) {
  players(state);
  if (typeof hash !== 'string' || hash === '') return false;
  if (state.sessions.has(hash)) return true;
  for (const issued of state.sessions.keys()) if (bare(issued) === bare(hash)) return true;
  return false;
}

function playerByHash(state, hash) {
  players(state);
  let userId = typeof hash === 'string' ? state.sessions.get(hash) : undefined;
  if (!userId && typeof hash === 'string' && hash !== '') {
    for (const [issued, id] of state.sessions) if (bare(issued) === bare(hash)) userId = id;
  }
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
function signIn(state, player, errorCode = 0) {
  const hmac = token();
  state.sessions.set(hmac, player.id);
  player.numOfSessions += 1;
  return { username: player.username, hmac, hmacext: `${hmac}.${token()}`, userid: player.id, token: token(), errorCode, msg: 'ok' };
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

// The nickname refusals: 31 for an empty one, 35 for one the profanity check or the length and
// character rules refuse; 0 when it is taken.
const refusedWords = ['badword', 'darn'];
function nicknameRefusal(value) {
  if (typeof value !== 'string' || value.trim() === '') return 31;
  const characters = [...value];
  if (characters.length < 3 || characters.length > 20) return 35;
  if (/[\u0000-\u001f\u007f-\u009f<>]/.test(value)) return 35;
  const lower = value.toLowerCase();
  if (refusedWords.some((word) => lower.includes(word))) return 35;
  return 0;
}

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

function issue(state, requested) {
  const player = newPlayer(state);
  const hash = typeof requested === 'string' && requested !== '' ? requested : token();
  state.sessions.set(hash, player.id);
  return { hash, userId: player.id };
}

function admin(adminRouter, state) {
  players(state);
  adminRouter.post('/signin', (req, res) => {
    state.signInSwitches = Object.assign({}, req.body || {});
    res.status(204).end();
  });
  adminRouter.post('/sessions', (req, res) => res.json(issue(state, (req.body || {}).hash)));
  adminRouter.get('/players/:id', (req, res) => {
    const player = playerById(state, req.params.id);
    if (!player) {
      res.status(404).json({ msg: 'unknown player' });
      return;
    }
    const sessions = [...state.sessions].filter(([, id]) => id === player.id).map(([hash]) => hash);
    const userData = {};
    for (const [key, entry] of player.userData || new Map()) userData[key] = entry;
    res.json({ id: player.id, sessions, userData, consents: player.consents,
      nickname: player.nickname, avatarUrl: player.avatarUrl, email: player.email });
  });
}

function reset(state) {
  players(state);
  state.signInSwitches = {};
}

function register(router, state) {
  players(state);
  const byBodyHash = (req) => playerByHash(state, (req.json || {}).hash);

  router.post('/guest', (req, res) => res.json(signIn(state, newPlayer(state))));

  router.post('/auth/v4', (req, res) => {
    const body = req.json || {};
    const switches = state.signInSwitches;
    if (switches.regionBlock) {
      res.json({ errorCode: 1, msg: 'region blocked' });
      return;
    }
    // A guest account is held by its user id alone: an empty or unknown id is a new guest. A
    // social-network or Apple user keeps one account, found by that network's user id.
    const social = body.facebook && body.facebook.userId ? `fb:${body.facebook.userId}`
      : body.apple && body.apple.userId ? `apple:${body.apple.userId}` : undefined;
    let player = playerById(state, body.userID);
    if (!player && social) player = playerById(state, state.socialAccounts.get(social));
    if (!player) player = newPlayer(state, body.deviceDesc || {});
    if (social) state.socialAccounts.set(social, player.id);
    if (Number.isInteger(switches.errorCode)) {
      if (switches.noHash) res.json({ userid: player.id, errorCode: switches.errorCode, msg: 'no session' });
      else res.json(signIn(state, player, switches.errorCode));
      return;
    }
    res.json(signIn(state, player, switches.consentCountry ? 2 : 0));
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

  // check answers the refusal's error code for a value it does not take, else 0.
  const update = (path, member, check) =>
    router.post(path, withPlayer(state, byBodyHash, (req, res, player, body) => {
      const value = body[member];
      const errorCode = typeof value === 'string' ? check(value) : check(undefined);
      if (errorCode !== 0) {
        res.json({ errorCode, message: `invalid ${member}` });
        return;
      }
      player[member] = value;
      res.json({ errorCode: 0, message: 'ok' });
    }));
  update('/setNickname', 'nickname', nicknameRefusal);
  update('/setAvatar', 'avatarUrl', (v) => (typeof v === 'string' && /^https?:\/\/[^\s]+$/.test(v) ? 0 : 1));
  update('/setEmail', 'email', (v) => (typeof v === 'string' && /^[^@\s<>]+@[^@\s<>]+\.[^@\s<>]+$/.test(v) ? 0 : 10));
  update('/chosenleaderboard', 'leaderboardId', (v) => (typeof v === 'string' && v.length > 0 ? 0 : 1));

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

module.exports = { register, admin, reset, issue, playerByHash, playerById, isIssued };
