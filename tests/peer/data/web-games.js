'use strict';
// Catalogue games of every launch road and provider, played on the simulator's fixture game
// pages. base: the page server's origin, "https://games.example.test:<port>" when the simulator
// answers https for the test hosts, else its own address.

const ROADS = [
  { provider: 'Kestro', dialect: 'generic' },
  { provider: 'DWG', dialect: 'generic' },
  { provider: 'AGT', dialect: 'generic' },
  { provider: 'Gromada', dialect: 'generic' },
  { provider: 'QDV', dialect: 'generic' },
  { provider: 'IWG', dialect: 'generic' },
  { provider: 'spin', dialect: 'spin' },
  { provider: 'Leap', dialect: 'leap' },
  { provider: 'Everi', dialect: 'everi' },
  { provider: 'PlayNGo', dialect: 'playngo' },
  { provider: 'deeplinks', dialect: null },
];

function games(base) {
  return ROADS.map((road, n) => {
    const name = `web_${road.provider.toLowerCase()}`;
    return {
      name,
      id: `5e0f00000000000000${String(900 + n).padStart(6, '0')}`,
      machineID: `${road.provider.toLowerCase()}-web`,
      url: road.dialect ? `${base}/__games/${road.dialect}/index.html?lang=en` : 'https://promo.example.test/web-games',
      title: `Fixture ${road.provider}`,
      provider: road.provider,
      imageurl: `https://art.example.test/games/${name}/tile.png`,
      logoUrlSquare: `https://art.example.test/games/${name}/logo_square.png`,
      overlayimageurl: `https://art.example.test/games/${name}/overlay.png`,
      description: `The fixture page of the ${road.provider} road.`,
      subtext: '',
      betlines: '1,5,10,20',
      unlockLevel: 0,
      betLevels: [{ factor: 1, betStake: 100, minXp: 0 }, { factor: 2, betStake: 500, minXp: 0 }, { factor: 3, betStake: 2500, minXp: 20 }],
      betCategories: [],
      data: JSON.stringify({ externalId: `ext-${road.provider.toLowerCase()}`, gameType: 'slot' }),
    };
  });
}

// The main row's game buttons show the first game of their list: these fixture games lead the
// lists, so a tap on the row plays a page (a token road, the default road and two dialects).
const MAIN_ROW = { featured: 'web_everi', limitedtime: 'web_leap', hot: 'web_kestro', new: 'web_spin' };

function machineOf(game, type) {
  const limited = type === 'limitedtime';
  return {
    gameId: game.id, leaderboardId: '', descriptor: game.name, img: game.imageurl, tallIcon: false,
    featured: type === 'featured', newGame: type === 'new', label: type === 'hot' ? 'HOT' : '',
    comingSoon: false, comingSoonIE: false, kindleExclusions: false, limitedTimeGame: limited,
    limitedTimeGameStart: limited ? '2024-06-01T00:00:00.000Z' : '',
    limitedTimeGameExpiration: limited ? '2030-06-30T23:59:59.000Z' : '',
  };
}

// The catalogue's game lists with the main row's fixture games in front.
function leadLists(gameLists) {
  const byName = new Map(games('').map((g) => [g.name, g]));
  return gameLists.map((list) => {
    const lead = MAIN_ROW[list.type] && byName.get(MAIN_ROW[list.type]);
    return lead ? Object.assign({}, list, { machines: [machineOf(lead, list.type)].concat(list.machines) }) : list;
  });
}

// The fixture games' entries of the icon manifest's first stage (gameName is the title).
function iconEntries(iconBundleName, iconTypes) {
  return games('').map((g) => ({
    gameName: g.title,
    id: g.id,
    icons: iconTypes.map((iconType) => ({ iconType, file: `icons/${iconType}/${iconBundleName(g.title)}_${iconType}` })),
  }));
}

module.exports = { games, leadLists, iconEntries, ROADS, MAIN_ROW };
