'use strict';
// The content server's bundles for the simulator's catalogue, by address: one icon bundle per
// game (every icon type of the manifest, small generated pictures), the machine-banner bundle and
// one bundle per custom banner. Made on first request and kept.
//
// Addresses under /AssetBundles/<version>/Android/:
//   art/machineicons/<lower-case title without spaces, apostrophes, hyphens>   icons
//   <lower-case title>                                                         icons (the
//                                                           "asset_bundle_is_alphanumeric" off form)
//   art/banners/machinebanners/machinebanners                                  machine banners
//   art/banners/custombanners/<lower-case bundle name>                         a custom banner

const catalogue = require('./data/catalogue');
const { makeAssetBundle } = require('./make-bundle');

// The bundle names of the custom banners that /navigation/custombanners lists.
const CUSTOM_BANNERS = ['Summer_Banner', 'VIP_Banner'];
const ICON_SIZES = {
  tallButton: [32, 48], tallLogo: [24, 36], squareButton: [32, 32], squareLogo: [24, 24], gameTile: [48, 32],
};
const MACHINE_BANNERS = ['new', 'hot', 'comingsoon'];

// The fixture web games have icons too, for the main row they lead.
const iconGames = catalogue.games.concat(require('./data/web-games').games(''));
const byIconName = new Map(iconGames.map((g) => [catalogue.iconBundleName(g.title), g]));
const byLowerTitle = new Map(iconGames.map((g) => [g.title.toLowerCase(), g]));

function iconAssets(game) {
  const n = catalogue.iconBundleName(game.title);
  return catalogue.ICON_TYPES.map((type) => ({ name: `${n}_${type}`, kind: 'sprite', width: ICON_SIZES[type][0], height: ICON_SIZES[type][1] }));
}

function skeleton(animations) {
  return JSON.stringify({ animations, skins: ['default'] });
}

// The assets of the bundle at a decoded path below the platform folder, or null.
function assetsFor(rest) {
  let m = /^art\/machineicons\/([^/]+)$/.exec(rest);
  if (m) {
    const game = byIconName.get(m[1]);
    return game ? iconAssets(game) : null;
  }
  if (rest === 'art/banners/machinebanners/machinebanners') {
    return MACHINE_BANNERS.flatMap((b) => [
      { name: `${b}_banner`, kind: 'sprite', width: 64, height: 16 },
      { name: `${b}_banner_SkeletonData`, kind: 'skeleton', text: skeleton({ idle: 1.5, shine: 0.75 }) },
    ]);
  }
  m = /^art\/banners\/custombanners\/([^/]+)$/.exec(rest);
  if (m) {
    const name = CUSTOM_BANNERS.find((b) => b.toLowerCase() === m[1]);
    if (!name) return null;
    return [
      { name: `${name}_SkeletonData`, kind: 'skeleton', text: skeleton({ animation: 2.0 }) },
      { name: `${name}_Material`, kind: 'material', text: JSON.stringify({ shader: 'skeleton', texture: name }) },
    ];
  }
  const game = !rest.includes('/') && byLowerTitle.get(rest);
  return game ? iconAssets(game) : null;
}

const made = new Map();

// The bytes of the bundle at a request path (still encoded), or null when there is none.
function bundleAt(urlPath) {
  const m = /^\/AssetBundles\/([^/]+)\/Android\/(.+)$/.exec(urlPath);
  if (!m) return null;
  let rest;
  try {
    rest = m[2].split('/').map(decodeURIComponent).join('/');
  } catch (e) {
    return null;
  }
  if (made.has(rest)) return made.get(rest);
  const assets = assetsFor(rest);
  const bytes = assets ? makeAssetBundle(assets) : null;
  made.set(rest, bytes);
  return bytes;
}

module.exports = { bundleAt, CUSTOM_BANNERS };
