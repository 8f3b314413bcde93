'use strict';
// The lobby's navigation, custom banners, spotlight games, favourites and the icon manifest.

const catalogue = require('../data/catalogue');
const webGames = require('../data/web-games');

const MAX_FAVORITES = 24;
const MAX_SPOTLIGHT = 6;

function button(name, item, type, size, extra) {
  return Object.assign({ name, item, type, size, image: `nav_${name}.png`, comingSoon: false, customBannerEnabled: false, customBanner: '' }, extra || {});
}

// The id of the game list of that kind.
const listId = (type) => catalogue.gameLists.find((l) => l.type === type)._id;
const BANNERS = [
  { _id: catalogue.objectId(70000), title: 'Summer Splash', imageURL: 'https://art.example.test/banners/summer.png', bundleName: 'Summer_Banner' },
  { _id: catalogue.objectId(70001), title: 'VIP Week', imageURL: 'https://art.example.test/banners/vip.png', bundleName: 'VIP_Banner' },
];

// One column per inner list, in the client's vocabulary: list types lobby, favoriteGames,
// spotlightGames, sale, game (and event, which has no button); sizes small, medium, large in any
// letter case; game and lobby buttons name a game list by id.
function rules() {
  return {
    _id: catalogue.objectId(60000),
    name: 'default',
    limitedTime: false,
    startTime: '2024-01-01T00:00:00.000Z',
    endTime: '2030-01-01T00:00:00.000Z',
    cohort: 'all',
    buttons: [
      // The sale column: its first button is the sale.
      [button('sale', '', 'sale', 'medium')],
      // A large button is shown as a medium one.
      [button('featured_game', listId('featured'), 'game', 'large', { customBannerEnabled: true, customBanner: BANNERS[0]._id })],
      [button('slots', listId('slots'), 'lobby', 'small'), button('table', listId('table'), 'Lobby', 'Small')],
      [button('spotlight', '', 'spotlightGames', 'small', { customBannerEnabled: true, customBanner: BANNERS[1]._id }),
        button('favorites', '', 'favoriteGames', 'small')],
      // A limited-time game and a hot one; "Small" takes the tall pictures.
      [button('limited_game', listId('limitedtime'), 'game', 'small'), button('hot_game', listId('hot'), 'GAME', 'Small')],
      // A game button for a list nobody knows is dropped, and its column with it.
      [button('gone_game', catalogue.objectId(19999), 'game', 'medium')],
      [button('popular', listId('popular'), 'lobby', 'small'), button('event', '', 'event', 'small')],
      [button('sports', listId('sports'), 'lobby', 'Medium', { comingSoon: true })],
      // A sale button that is not first does not make its column the sale column.
      [button('new_game', listId('new'), 'game', 'small'), button('late_sale', '', 'sale', 'small')],
    ],
    active: true,
  };
}

function spotlight() {
  return catalogue.games.slice(10, 10 + MAX_SPOTLIGHT).map((g, i) => ({
    gameId: g.id, unlockDate: `2024-06-0${i + 1}T12:00:00.000Z`, reason: i % 2 ? 'level' : 'new',
  }));
}

function register(router, state) {
  state.favorites = state.favorites || new Map();
  const favoritesOf = (hash) => state.favorites.get(hash) || catalogue.games.slice(0, 3).map((g) => g.id);

  router.get('/navigation/custombanners', (req, res) => {
    res.json(BANNERS);
  });

  router.get('/navigation/', (req, res) => {
    const hash = req.query.hash;
    if (!hash) {
      res.status(401).json({ msg: 'missing hash' });
      return;
    }
    const pages = state.pagesOrigin || `${req.protocol}://${req.get('host')}`;
    res.json({
      navigation: rules(),
      events: catalogue.events,
      gameLists: state.webGames ? webGames.leadLists(catalogue.gameLists) : catalogue.gameLists,
      games: state.webGames ? catalogue.games.concat(webGames.games(pages)) : catalogue.games,
      spotlightGames: spotlight(),
      maxSpotlightGames: MAX_SPOTLIGHT,
      unlockedGames: catalogue.games.filter((g) => g.unlockLevel === 0).slice(0, 40).map((g) => ({ gameId: g.id, unlockDate: '2024-05-01T00:00:00.000Z', reason: 'level' })),
      favoriteGames: { maxFavGames: MAX_FAVORITES, games: favoritesOf(hash) },
    });
    if (state.demo) require('../demo-pushes').sendDemoUnlock(state, hash);
  });

  router.get('/spotlightgames/', (req, res) => {
    if (!req.query.hash) res.status(401).json({ msg: 'missing hash' });
    else res.json(spotlight());
  });

  router.post('/favgames', (req, res) => {
    const body = req.json || {};
    if (!body.hash) {
      res.status(401).json({ msg: 'missing hash' });
      return;
    }
    const known = new Set(catalogue.games.map((g) => g.id));
    const games = Array.isArray(body.games) ? body.games : [];
    if (games.length > MAX_FAVORITES || games.some((id) => !known.has(id))) {
      res.json({ msg: 'invalid favorites' });
      return;
    }
    state.favorites.set(body.hash, games);
    res.json({ msg: 'ok' });
  });

  router.get('/getIconData', (req, res) => {
    const data = catalogue.iconData();
    if (state.webGames) data.iconVersionDetails[0].game.push(...webGames.iconEntries(catalogue.iconBundleName, catalogue.ICON_TYPES));
    res.json(data);
  });
}

module.exports = { register };
