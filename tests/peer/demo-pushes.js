'use strict';
// What the simulator pushes to each new live-socket client when started with --demo: one of
// each kind of push the client handles, a little apart, so the demo can show them arriving.
// The unlock push waits for the session's navigation answer (a push before the lobby holds its
// catalogue changes nothing) and names games of the catalogue that the spotlight does not hold
// yet, so the spotlight moves when it comes.

const catalogue = require('./data/catalogue');

const pushes = [
  ['balance', { coins: 125000, deltas: { coins: 25000, loyaltyPoints: 0, reason: 'daily_spin_amount' },
    loyaltypoints: 340, xplevelstart: 1000, xplevelend: 2500, xp: 1200, xplevel: 7 }],
  ['piggyBank', { eligible: true, minimumLevel: 5, maximumCredits: 500000, piggyBankBalance: 18250,
    name: 'Vault', cohort: 'A', tierRank: 2, contributionRate: 5, sku: 'vault_01', price: 4.99, sale: false }],
  ['loyalty', { loyaltyActive: true, points: 340, loyaltyTierId: 'bronze', loyaltyTierName: 'Bronze',
    loyaltyTierIcon: 'bronze', loyaltyTierChanged: false, rewards: [] }],
  ['global', 'newsChanged'],
  ['global', 'saleStarted'],
];

const unlockedGames = () => [catalogue.games[20].id, catalogue.games[21].id];

function sendDemoPushes(socket) {
  pushes.forEach(([event, payload], i) => {
    setTimeout(() => {
      if (socket.connected) socket.emit(event, payload);
    }, 200 + 150 * i);
  });
}

function sendDemoUnlock(state, hash) {
  setTimeout(() => state.pushToSession(hash, 'unlockedGames', unlockedGames()), 300);
}

module.exports = { sendDemoPushes, sendDemoUnlock, unlockedGames };
