'use strict';
// Vault, campaigns, rewarded videos, daily bonus and wheel, timed bonus, loyalty and the daily
// challenge, with plausible answers.

const { playerByHash, playerById } = require('./user');
const { credit } = require('../balance');

const invalid = { msg: 'Invalid session' };

const campaigns = {
  welcome: { _id: 'welcome', textId: 'welcome', numCoins: 50000, loyaltyPoints: 10, boosters: [], name: 'Welcome', description: 'A welcome gift',
    picUrl: '', redeemFrequencyTimes: 1, redeemFrequencyPeriod: 'once', userMessage: 'Enjoy your chips!', userErrorMessage: 'Already claimed',
    sendDate: '2024-01-01T00:00:00Z', createdAt: '2024-01-01T00:00:00Z', expirationDate: '2099-01-01T00:00:00Z',
    isEmail: false, isPush: true, isFacebook: false, isActive: true, isDeleted: false },
};

const reward = (key, title, value, icon) => ({ loyaltyReward: key, title, rewardValue: [{ title, value }], icon });
const tiers = [
  { id: 'gold', loyaltyPoints: 5000, name: 'Gold', icon: 'gold.png', active: true, rewards: [reward('storeBonus', 'Store bonus', '20%', 'store.png')] },
  { id: 'bronze', loyaltyPoints: 0, name: 'Bronze', icon: 'bronze.png', active: true, rewards: [reward('storeBonus', 'Store bonus', '0%', 'store.png')] },
  { id: 'silver', loyaltyPoints: 1000, name: 'Silver', icon: 'silver.png', active: true, rewards: [reward('storeBonus', 'Store bonus', '10%', 'store.png')] },
];

const wheel = [100, 200, 500, 1000, 2000, 5000, 10000, 25000].map((amt, n) => ({ amt, n }));

function register(router, state) {
  const withPlayer = (path, hashOf, handler) =>
    router.post(path, (req, res) => {
      const body = req.json || {};
      const player = playerByHash(state, hashOf(body));
      if (!player) res.status(401).json(invalid);
      else handler(res, player, body);
    });
  const byHash = (body) => body.hash;
  const byUserHash = (body) => body.userHash;

  router.post('/piggybank', (req, res) => {
    const body = req.json || {};
    const player = playerById(state, body.userid);
    if (!player) {
      res.json({ eligible: false, errorCode: 1, errorMsg: 'unknown user' });
      return;
    }
    res.json({ eligible: true, minimumLevel: 5, maximumCredits: 5000000, piggyBankBalance: 1200, name: 'Vault', cohort: 'default',
      tierRank: 1, sku: 'vault_1', price: 2.99, sale: false, errorCode: 0, errorMsg: '' });
  });

  withPlayer('/claimCampaign', byHash, (res, player, body) => {
    const campaign = campaigns[body.campaignId];
    if (!campaign) res.json({ message: 'Campaign not found' });
    else if (player.claimedCampaigns.has(campaign._id)) res.json({ campaign, message: campaign.userErrorMessage });
    else {
      player.claimedCampaigns.add(campaign._id);
      credit(state, player, campaign.numCoins, 'campaign');
      res.json({ campaign, message: 'ok' });
    }
  });

  withPlayer('/rewards_ad_request', byHash, (res, player, body) => {
    const amount = Number.isInteger(body.amount) && body.amount > 0 ? body.amount : 0;
    credit(state, player, amount, 'videoreward');
    res.json({ message: 'ok', name: body.name, coins: amount, balance: player.coins });
  });

  withPlayer('/dailyBonus', byHash, (res, player) => {
    const spinSlice = 3;
    const spinAmount = wheel[spinSlice].amt;
    const returnBonus = 500 * Math.min(player.consDays, 7);
    credit(state, player, spinAmount + returnBonus, 'daily_spin_amount');
    res.json({ wheelSetup: wheel, returnBonuses: { _id: 'rb', name: 'Return bonus', bonuses: [500, 1000, 1500, 2000, 2500, 3000, 3500] },
      loyaltySettings: { _id: 'ls', name: 'Loyalty days', consDaysLoyaltyPoints: [{ active: true, consecutiveDays: 7, loyaltyPoints: 50 }] },
      spinAmount, spinSlice, returnBonus, loyaltyReturnBonus: 0, total: spinAmount + returnBonus });
  });

  const spin = (res) => res.json({ spinAmount: 1000, multiplier: 2, spinSlice: 3, multiplierSlice: 1, returnBonus: 500, multiFactor: 1, oneDay: 1, maxBonus: 50000, total: 2500 });
  withPlayer('/spinWheel', byHash, spin);
  withPlayer('/collectWheel', byHash, spin);
  withPlayer('/setupWheel', byHash, (res) => res.json({
    dailybonus_wheel_setup: wheel.map((w) => ({ amt: w.amt, n: w.n, minFriends: 0 })),
    dailybonus_multi_setup: [1, 2, 3, 5].map((m, n) => ({ amt: m, n, minFriends: n })) }));

  const nextBonus = (player) => player.nextBonus || (player.nextBonus = Date.now());
  withPlayer('/secondaryBonusTime', byHash, (res, player) => {
    const left = Math.max(0, nextBonus(player) - Date.now());
    res.json({ nextBonus: new Date(nextBonus(player)).toISOString(), now: new Date().toISOString(),
      hours: Math.floor(left / 3600000), minutes: Math.floor((left % 3600000) / 60000) });
  });
  withPlayer('/claimSecondaryBonus', byHash, (res, player) => {
    const ready = nextBonus(player) <= Date.now();
    if (ready) {
      credit(state, player, 2500, 'secondary_coin_bonus');
      player.nextBonus = Date.now() + 4 * 3600000;
    }
    res.json({ coins: ready ? '2500' : '0', nextBonus: new Date(player.nextBonus).toISOString() });
  });

  withPlayer('/loyalty/loyaltyInfo', byHash, (res, player) => {
    const tier = tiers.filter((t) => t.loyaltyPoints <= player.loyaltyPoints).sort((a, b) => b.loyaltyPoints - a.loyaltyPoints)[0];
    res.json({ loyaltyActive: true, points: player.loyaltyPoints, loyaltyTierId: tier.id, loyaltyTierName: tier.name, loyaltyTierIcon: tier.icon, rewards: tier.rewards });
  });
  router.get('/loyalty/tiers', (req, res) => res.json(tiers));

  const challenge = { challengeID: 'daily-1', hostID: 'host', endDate: new Date(Date.now() + 86400000).toISOString(), cohort: 'default',
    objectives: [{ name: 'spins', description: 'Spin 50 times', type: 'spin', gameType: 'slots', objectiveType: 'count', game: [], amount: 50, points: 10, difficulty: 'easy' }],
    rewards: [{ name: 'chips', item: 'coins', amount: 10000 }], errorCode: 0, message: 'ok', minLevel: 1, buffer: 0, status: 'active' };
  const progressOf = (player) => player.challenge || (player.challenge = { spins: 0, claimed: false });
  const progress = (player) => {
    const p = progressOf(player);
    return { _id: `progress-${player.id}`, userID: player.id, hostID: 'host', challengeID: challenge.challengeID, endDate: challenge.endDate,
      objectives: [{ name: 'spins', amount: p.spins, completed: p.spins >= 50 }], claimed: p.claimed, errorCode: 0, message: 'ok', status: 'active' };
  };
  withPlayer('/challengemodule/getChallenge', byUserHash, (res) => res.json(challenge));
  withPlayer('/challengemodule/challengeProgress', byUserHash, (res, player) => res.json(progress(player)));
  withPlayer('/challengemodule/challengeEvent', byUserHash, (res, player, body) => {
    for (const event of Array.isArray(body.events) ? body.events : []) {
      if (event.name === 'spins' && Number.isInteger(event.amount)) progressOf(player).spins += event.amount;
    }
    res.json(progress(player));
  });
  withPlayer('/challengemodule/claimChallengeReward', byUserHash, (res, player) => {
    const p = progressOf(player);
    if (p.spins < 50 || p.claimed) {
      res.json('not claimable');
      return;
    }
    p.claimed = true;
    player.coins += 10000;
    res.json('claimed');
  });
}

module.exports = { register };
