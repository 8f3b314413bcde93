'use strict';
// The store catalogue, the persistent sale and purchase confirmation. Offers and purchases name
// the player by user id alone, as the real server does.

const { playerById } = require('./user');
const { credit } = require('../balance');

const booster = { _id: 'xp2', type: 'xp', name: 'XP Boost', title: 'Double XP', duration: 60, description: 'Twice the XP', value: 2, icon: 'xp2.png', active: true };

function pkg(id, coins, price, extra = {}) {
  return Object.assign({
    id,
    name: `${coins.toLocaleString('en-US')} Chips`,
    coins,
    coinsBase: coins,
    bonusCoins: 0,
    bonusLoyaltyPoints: Math.round(coins / 1000),
    price,
    badge: '',
    label: '',
    description: '',
    callToAction: 'BUY',
    sku: `chips_${id}`,
  }, extra);
}

const packages = [
  pkg('p1', 100000, '1.99'),
  pkg('p2', 600000, '4.99', { badge: 'popular', coinsBase: 500000, bonusCoins: 100000 }),
  pkg('p3', 1500000, '9.99', { badge: 'best', boosters: [booster] }),
];
const hidden = [pkg('h1', 2000000, '9.99', { label: 'Sale' })];

function stores(code) {
  return [
    { _id: 'main', name: 'Main Store', store: code, type: 'regular', active: true, sale: false, cohort: 'default',
      offerTemplate: { _id: 'ot1', name: 'standard', template: 'grid', jsonBlob: '{}' }, packages, hiddenPackages: hidden },
    { _id: 'vip', name: 'Loyalty Store', store: code, type: 'loyalty', active: true, sale: false, packages: [packages[1]], hiddenPackages: [] },
    { _id: 'boost', name: 'Boosters', store: code, type: 'booster', active: true, sale: true, saleTitle: 'Boost Sale',
      saleEndDate: new Date(Date.now() + 86400000).toISOString(), packages: [packages[2]], hiddenPackages: [] },
  ];
}

function findPackage(id) {
  return packages.concat(hidden).find((p) => p.id === id);
}

function register(router, state) {
  router.post('/offers', (req, res) => {
    const body = req.json || {};
    res.json(stores(body.store || 'Android'));
  });

  router.post('/offers/persistentSale', (req, res) => {
    res.json({ id: 'sale1', name: 'Persistent Sale', title: 1, template: 2, originalPrice: 9.99, price: 4.99, coins: 1500000, packageName: 'Sale Chips', sku: 'chips_sale1' });
  });

  router.post('/purchase', (req, res) => {
    const body = req.json || {};
    const player = playerById(state, body.userId);
    const bought = findPackage(body.packageId);
    const answer = body.storeResponse || {};
    if (!player) {
      res.json({ message: 'unknown user', errorCode: 1 });
    } else if (!bought) {
      res.json({ message: 'unknown package', errorCode: 2 });
    } else if (answer.status !== 'completed' || !answer.token) {
      res.json({ message: 'receipt not valid', errorCode: 3 });
    } else {
      credit(state, player, bought.coins, 'purchase');
      res.json({ message: 'ok', errorCode: 0, coins: bought.coins, balance: player.coins, sku: bought.sku });
    }
  });
}

module.exports = { register };
