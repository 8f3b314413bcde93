'use strict';
// Catalogue queries, game layouts, event game lists, levels, the lobby theme and the news ticker.

const catalogue = require('../data/catalogue');

// The catalogue entry shape of the games calls.
function gameInfo(game, n) {
  return {
    ID: game.id,
    name: game.name,
    title: game.title,
    url: game.url,
    provider: game.provider,
    mercandisingId: `merch-${n}`,
    imageUrl: game.imageurl,
    overlayImageUrl: game.overlayimageurl,
    description: game.description,
    subtext: game.subtext,
    unlockLevel: game.unlockLevel,
    earlyAccessTiers: n % 10 === 0 ? ['gold', 'platinum'] : [],
    minimumTierRank: n % 10 === 0 ? 3 : 0,
    enabled: n % 41 !== 0,
    betLevels: game.betLevels.map((b) => ({ minXP: b.minXp, betState: b.betStake, factor: b.factor })),
    data: game.data,
    deleted: false,
  };
}

const requireHash = (req, res) => {
  if (req.query.hash) return true;
  res.status(401).json({ msg: 'missing hash' });
  return false;
};

function register(router) {
  router.get('/games/gameslist', (req, res) => {
    const { name, title, provider } = req.query;
    const same = (a, b) => String(a).toLowerCase() === String(b).toLowerCase();
    res.json(catalogue.games
      .map(gameInfo)
      .filter((g) => (!name || same(g.name, name)) && (!title || same(g.title, title)) && (!provider || same(g.provider, provider))));
  });

  router.get('/games/game', (req, res) => {
    const n = catalogue.games.findIndex((g) => g.id === req.query.id);
    if (n < 0) res.status(404).json({ msg: 'game not found' });
    else res.json(gameInfo(catalogue.games[n], n));
  });

  router.get('/gameLayout', (req, res) => {
    res.json(catalogue.gameLists.map((l) => ({
      _id: l._id, name: l.name, template: l.template, blob: l.blob, machines: l.machines.map((m) => m.gameId),
    })));
  });

  router.get('/gameInfo/', (req, res) => {
    if (!requireHash(req, res)) return;
    res.json({ gameLists: catalogue.gameLists, games: catalogue.games });
  });

  router.get('/eventGameList/:userid', (req, res) => {
    const inEvents = new Set(catalogue.events.flatMap((e) => e.machines.map((m) => m.gameId)));
    res.json({ userId: req.params.userid, gameLists: catalogue.events, games: catalogue.games.filter((g) => inEvents.has(g.id)) });
  });

  router.get('/getLevelInfo', (req, res) => {
    const found = catalogue.level(Number(req.query.rank));
    if (!found) res.status(404).json({ msg: 'no such level' });
    else res.json(found);
  });

  router.get('/themes/get', (req, res) => {
    res.json({
      data: JSON.stringify({ background: 'summer_bg', music: 'summer_theme', volume: 40 }),
      name: 'summer',
      title: 'Summer Splash',
      themeId: catalogue.objectId(50000),
      startTime: '2024-06-01T00:00:00.000Z',
      endTime: '2030-09-01T00:00:00.000Z',
      active: true,
    });
  });

  router.get('/news/get', (req, res) => {
    res.json([
      { headline: 'Double XP all weekend!', action: '' },
      { headline: 'Chip sale: 50% more coins', action: '{"store":true}' },
      { headline: `Try ${catalogue.games[7].title} now`, action: `{"launchgame":"${catalogue.games[7].name}"}` },
      { headline: 'Fill your vault and crack it open', action: '{"vault":true}' },
    ]);
  });
}

module.exports = { register };
