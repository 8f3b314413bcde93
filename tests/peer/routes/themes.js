'use strict';
// The art server's lobby bundles, at the addresses the lobby art downloader asks for:
//   /AssetBundles/VERSION/Android/art/skeletons       skeleton animations
//   /AssetBundles/VERSION/Android/themes/THEME        a lobby theme: its pictures and music
//   /AssetBundles/VERSION/Android/art/machinebanners  banner art, at fixed places
//   /AssetBundles/VERSION/Android/art/glows           event glow art
// and, for a lobby that holds an event leaderboard game list whose Assets template is
// "BASE/events/{platform}/{version}/summer/", the two event bundles:
//   /events/Android/VERSION/summer/leaderboardeventpage   the event leaderboard page
//   /events/Android/VERSION/summer/lobby                  the event lobby's animations
// Made at start for version "1" and the theme "holiday", and again by the admin route; served
// through the content server's bundle table (content.js), so each can be slow or broken.
//
//   /themeaudio/PATH.mp3                              a theme's audio file: a short MPEG audio
//                                                     stream (MPEG 1 layer III, 128 kbit/s,
//                                                     44.1 kHz, mono); other names are 404
// Admin: POST /__admin/content/themes {version, theme, themeImages, music, faults, delayMs}
// makes the four bundles for that version and theme (themeImages: the theme's picture names,
// all thirteen when left out; music: false for a theme without "theme_audio"). faults and
// delayMs map a bundle word (skeletons, themes, machinebanners, glows, leaderboardeventpage,
// eventlobby) to a fault of
// content.js ("fail", "truncate", "corrupt"), "missing" (no bundle: 404), and to a delay.

const { publishBundles } = require('../make-asset-bundle');

const THEME_IMAGES = [
  'TopBar-BG-holiday', 'TopBar-CenterBG-1-holiday', 'Tab-FG-holiday', 'Left-Bar-holiday', 'Bar2_holiday',
  'Bar2_game_holiday', 'Template-holiday', 'Header-holiday', 'BottomBarBG-holiday', 'holiday-lights-1',
  'holiday-lights-2', 'holiday-lights-3', 'holiday-lights-4',
];

const sprite = (name, width = 8, height = 8) => ({ name, kind: 'sprite', width, height });
const skeleton = (name, animations = { idle: 1.5 }) => ({ name, kind: 'skeleton', animations });
const material = (name) => ({ name, kind: 'material', text: `material ${name}` });

function themeAssets(themeImages, music) {
  const assets = themeImages.map((name) => sprite(name, 16, 8));
  if (music) assets.push({ name: 'theme_audio', kind: 'audio', seconds: 0.5 });
  return assets;
}

// The banner template's art at entries 10 and 11, the event banner's at 4 and 5.
function bannerAssets() {
  const assets = [];
  for (let i = 0; i < 12; i++) assets.push(sprite(`BannerPart${i}`, 4, 4));
  assets[4] = material('EventBanner_Material');
  assets[5] = skeleton('EventBanner_SkeletonData', { shine: 2 });
  assets[10] = material('MachineBanner_Material');
  assets[11] = skeleton('MachineBanner_SkeletonData', { idle: 1, win: 3 });
  return assets;
}

function glowAssets() {
  return [
    skeleton('EventGlow_SkeletonData', { glow: 1 }),
    material('EventGlow_Material'),
    skeleton('SquareEventGlow_SkeletonData', { glow: 1 }),
    material('skeleton_square_Material'),
  ];
}

// Tiles 1 to 4 and 6: the gap at 5 ends the tile list.
function leaderboardAssets() {
  return [
    skeleton('NavEventButton_SkeletonData', { pulse: 1 }),
    material('NavEventButton_Material'),
    skeleton('GameTileSheen_SkeletonData', { sheen: 0.7 }),
    material('GameTileSheen_Material'),
    sprite('EventBacking'),
    sprite('EventLogo'),
    ...[1, 2, 3, 4, 6].map((n) => sprite(`GameTile${n}`)),
    sprite('DecorationLeft'),
    sprite('Dialog-EventBackingNoPanel'),
  ];
}

function eventLobbyAssets() {
  return [
    material('EventLobby_Material'),
    skeleton('Column_SkeletonData'),
    skeleton('Column2_SkeletonData'),
    skeleton('LeftBookend_SkeletonData'),
    skeleton('RightBookend_SkeletonData'),
    skeleton('Character_SkeletonData', { wave: 2 }),
    sprite('EventHeader', 32, 8),
  ];
}

function skeletonAssets() {
  return [skeleton('Coins_SkeletonData', { burst: 0.8 }), material('Coins_Material')];
}

function publish(state, options) {
  const version = encodeURIComponent(options.version || '1');
  const theme = encodeURIComponent(String(options.theme || 'holiday').toLowerCase());
  const base = `/AssetBundles/${version}/Android`;
  const faults = options.faults || {};
  const delays = options.delayMs || {};
  const bundles = {
    skeletons: [`${base}/art/skeletons`, () => skeletonAssets()],
    themes: [`${base}/themes/${theme}`, () => themeAssets(options.themeImages || THEME_IMAGES, options.music !== false)],
    machinebanners: [`${base}/art/machinebanners`, () => bannerAssets()],
    glows: [`${base}/art/glows`, () => glowAssets()],
    leaderboardeventpage: [`/events/Android/${version}/summer/leaderboardeventpage`, () => leaderboardAssets()],
    eventlobby: [`/events/Android/${version}/summer/lobby`, () => eventLobbyAssets()],
  };
  return publishBundles(state, bundles, faults, delays);
}

// Frames of MPEG 1 layer III at 128 kbit/s and 44.1 kHz, mono, without padding: 417 bytes each.
function mpegAudio(frames) {
  const frameLength = 417;
  const out = Buffer.alloc(frames * frameLength);
  for (let i = 0; i < frames; i++) {
    out[i * frameLength] = 0xff;
    out[i * frameLength + 1] = 0xfb;
    out[i * frameLength + 2] = 0x90;
    out[i * frameLength + 3] = 0xc0;
  }
  return out;
}

function register(router, state) {
  state.bundles = state.bundles || new Map();
  publish(state, {});
  router.get(/^\/themeaudio\/.+\.mp3$/, (req, res) => {
    res.set('Content-Type', 'audio/mpeg').send(mpegAudio(40));
  });
}

function admin(adminRouter, state) {
  adminRouter.post('/content/themes', (req, res) => {
    const body = req.body || {};
    if (body.themeImages !== undefined && !Array.isArray(body.themeImages)) {
      res.status(400).json({ msg: 'themeImages is a list of picture names' });
      return;
    }
    try {
      res.json(publish(state, body));
    } catch (e) {
      res.status(400).json({ msg: e.message });
    }
  });
}

// Runs after content.js's reset, which empties the bundle table.
function reset(state) {
  publish(state, {});
}

module.exports = { register, admin, reset, THEME_IMAGES, mpegAudio };
