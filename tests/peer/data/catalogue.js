'use strict';
// The simulator's game catalogue, made the same on every start from a fixed seed: games of
// several providers across every kind of game list, the lists that show them, event lists, an
// icon manifest and the level table.

function random(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const rand = random(20240611);
const pick = (items) => items[Math.floor(rand() * items.length)];
const objectId = (n) => '5f1c0a9e' + n.toString(16).padStart(16, '0');

const LIST_TYPES = ['table', 'slots', 'featured', 'kestro', 'instantwin', 'sports', 'limitedtime', 'new', 'popular', 'hot'];
const PROVIDERS = ['QDV', 'IWG', 'Everi', 'PlayNGo', 'Kestro', 'Lumen'];
const WORDS = ['Golden', 'Dragon', 'Lucky', 'Wild', 'Buffalo', 'Diamond', 'Fortune', 'Royal', 'Cherry', 'Thunder',
  'Jackpot', 'Emerald', 'Phoenix', 'Midnight', 'Blazing', 'Pharaoh', 'Ocean', 'Viking', 'Tiger', 'Star'];
const NOUNS = ['Reels', 'Riches', 'Spins', 'Gems', 'Nights', 'Quest', 'Vault', 'Treasure', 'Link', 'Wheel'];
const GAME_COUNT = 360;

function betLevels(count, base) {
  const levels = [];
  for (let i = 0; i < count; i++) levels.push({ factor: i + 1, betStake: base * (i + 1), minXp: i * 250 });
  return levels;
}

function makeGame(n) {
  const provider = PROVIDERS[n % PROVIDERS.length];
  const title = `${pick(WORDS)} ${pick(NOUNS)}${n >= 200 ? ' ' + (n % 7 + 2) : ''}`;
  const name = `${title.toLowerCase().replace(/[^a-z0-9]/g, '')}${n}`;
  const base = pick([100, 250, 500, 1000]);
  const categories = [];
  for (let c = 0; c < 1 + (n % 3); c++) {
    categories.push({ betCategoryId: `cat-${c}`, name: ['standard', 'high', 'vip'][c], betLevels: betLevels(4, base * (c + 1) * 5) });
  }
  return {
    name,
    id: objectId(n),
    machineID: `${provider.toLowerCase()}-${1000 + n}`,
    url: `https://games.example.test/${provider.toLowerCase()}/${name}/index.html`,
    title,
    provider,
    imageurl: `https://art.example.test/games/${name}/tile.png`,
    logoUrlSquare: `https://art.example.test/games/${name}/logo_square.png`,
    overlayimageurl: `https://art.example.test/games/${name}/overlay.png`,
    description: `${title} by ${provider}: line up the symbols for big wins.`,
    subtext: n % 5 === 0 ? 'New!' : '',
    betlines: String(pick([20, 25, 40, 50, 243])),
    unlockLevel: n % 4 === 0 ? 0 : 1 + (n % 30),
    betLevels: betLevels(6 + (n % 5), base),
    betCategories: categories,
    data: JSON.stringify({ volatility: pick(['low', 'medium', 'high']), rtp: 94 + (n % 4) }),
  };
}

const games = Array.from({ length: GAME_COUNT }, (_, n) => makeGame(n));
// Titles name the icon bundles (the manifest's gameName is the title), so each is made unique;
// names and ids stay as the seed made them.
{
  const ROMAN = ['II', 'III', 'IV', 'V', 'VI', 'VII', 'VIII', 'IX', 'X'];
  const taken = new Set();
  for (const game of games) {
    let title = game.title;
    for (let k = 0; taken.has(title); k++) title = `${game.title} ${ROMAN[k] || k + 2}`;
    game.title = title;
    taken.add(title);
  }
}

function machineOf(game, n, type) {
  const limited = type === 'limitedtime';
  return {
    gameId: game.id,
    leaderboardId: n % 9 === 0 ? `lb-${n % 4}` : '',
    descriptor: game.name,
    img: game.imageurl,
    tallIcon: n % 6 === 0,
    featured: type === 'featured',
    newGame: type === 'new',
    label: type === 'hot' ? 'HOT' : '',
    comingSoon: n % 37 === 0,
    comingSoonIE: false,
    kindleExclusions: n % 53 === 0,
    limitedTimeGame: limited,
    limitedTimeGameStart: limited ? '2024-06-01T00:00:00.000Z' : '',
    limitedTimeGameExpiration: limited ? '2030-06-30T23:59:59.000Z' : '',
  };
}

// Every game sits in one main list by its place; featured, new, popular and hot lists reuse games.
const gameLists = LIST_TYPES.map((type, t) => {
  const members = games.filter((g, n) => n % LIST_TYPES.length === t || (t >= 7 && n % 23 === t));
  return {
    _id: objectId(10000 + t),
    name: `${type[0].toUpperCase()}${type.slice(1)} Games`,
    type,
    template: t % 2 ? 'grid' : 'row',
    contentGating: type === 'kestro',
    blob: JSON.stringify({ order: t }),
    machines: members.map((g) => machineOf(g, games.indexOf(g), type)),
  };
});

const events = [0, 1].map((e) => {
  const members = games.filter((g, n) => n % 17 === e);
  return {
    _id: objectId(20000 + e),
    name: `Leaderboard Event ${e + 1}`,
    type: 'slots',
    template: 'event',
    contentGating: false,
    blob: '',
    machines: members.map((g) => machineOf(g, games.indexOf(g), 'slots')),
    active: e === 0,
    status: e === 0 ? 'active' : 'upcoming',
    promotionDays: 3,
    assets: `events/event${e + 1}`,
    leaderboards: [`lb-${e}`, `lb-${e + 2}`],
    startTime: '2024-06-01T00:00:00.000Z',
    endTime: '2030-06-08T00:00:00.000Z',
    paradigm: 'columns',
    cohorts: ['all'],
    backgroundImg: `https://art.example.test/events/${e + 1}/bg.png`,
    bookend: ['left', 'right'],
    columns: [0, 1, 2].map((c) => ({
      machines: members.slice(c * 3, c * 3 + 3).map((g) => machineOf(g, games.indexOf(g), 'slots')),
      midgroundImg: `https://art.example.test/events/${e + 1}/column${c}.png`,
      tallIcon: c === 1,
    })),
  };
});

const ICON_TYPES = ['tallButton', 'tallLogo', 'squareButton', 'squareLogo', 'gameTile'];

// The name part of a game's icon bundle address: the lower-case title without spaces,
// apostrophes and hyphens.
const iconBundleName = (title) => title.toLowerCase().replace(/[ '-]/g, '');

function iconData() {
  const details = (version, from, to) => ({
    version,
    game: games.slice(from, to).map((g) => ({
      gameName: g.title,
      id: g.id,
      icons: ICON_TYPES.map((iconType) => ({ iconType, file: `icons/${iconType}/${iconBundleName(g.title)}_${iconType}` })),
    })),
  });
  return {
    _id: objectId(30000),
    name: 'machine icons',
    downloadVersion: '3',
    iconVersionDetails: [details('1.1.1.1', 0, 24), details('2', 24, GAME_COUNT),
      { version: '0', game: [{ gameName: 'placeholder', id: '', icons: [] }] }],
  };
}

function level(rank) {
  if (!Number.isInteger(rank) || rank < 1 || rank > 500) return null;
  return {
    _id: objectId(40000 + rank),
    rank: String(rank),
    title: `Level ${rank}`,
    minXp: String(Math.round(100 * Math.pow(rank, 1.8))),
    levelUpCoins: String(1000 * rank),
    levelUpLoyaltyPoints: String(10 * rank),
    isDeleted: 'false',
  };
}

module.exports = { games, gameLists, events, iconData, iconBundleName, level, objectId, LIST_TYPES, ICON_TYPES };
