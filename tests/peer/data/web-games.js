'use strict';
// Catalogue games of every launch road and provider, played on the simulator's fixture game
// pages. base: the page server's origin, e.g. "http://127.0.0.1:8780" (later the https test host).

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

module.exports = { games, ROADS };
