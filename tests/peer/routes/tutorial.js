'use strict';
// The lobby tutorial's two content bundles on the content server, at the version that the
// configuration's cache_setup "ftue_asset_bundle_version" names:
//   /AssetBundles/VERSION/Android/art/ftue/lobbyftuepages    the page pictures
//   /AssetBundles/VERSION/Android/art/ftue/lobbyftuebuttons  the Next, Close, Skip and Slots art
// Made at start for version "3" (the configuration's), and again by the admin route.
//
// Admin: POST /__admin/content/tutorial {version, pages, faults, delayMs}
// pages: the page picture names in bundle order (default page3, page1, page2); faults and
// delayMs: maps from "pages" or "buttons" to a fault of content.js ("fail", "truncate",
// "corrupt") or "missing" (not served: 404), and to a delay in milliseconds.

const { publishBundles } = require('../make-asset-bundle');

const PAGES = ['page3', 'page1', 'page2'];
const BUTTONS = [
  ['NextButton_SkeletonData', 'NextButton_Material'],
  ['CloseButton_SkeletonData', 'CloseButton_Material'],
  ['SkipButton_SkeletonData', 'SkipButton_Material'],
  ['ButtonSlotGamesFTUE_SkeletonData', 'ButtonSlotGamesFTUE_Material'],
];

function pageAssets(pages) {
  return pages.map((name) => ({ name, kind: 'sprite', width: 16, height: 9 }));
}

function buttonAssets() {
  const assets = [];
  for (const [skeleton, material] of BUTTONS) {
    assets.push({ name: skeleton, kind: 'skeleton', animations: { idle: 1.5, press: 0.3 } });
    assets.push({ name: material, kind: 'material', text: `material ${material}` });
  }
  return assets;
}

function publish(state, options) {
  const version = encodeURIComponent(options.version || '3');
  const base = `/AssetBundles/${version}/Android/art/ftue`;
  const faults = options.faults || {};
  const delays = options.delayMs || {};
  const bundles = {
    pages: [`${base}/lobbyftuepages`, () => pageAssets(options.pages || PAGES)],
    buttons: [`${base}/lobbyftuebuttons`, () => buttonAssets()],
  };
  return publishBundles(state, bundles, faults, delays);
}

function register(router, state) {
  state.bundles = state.bundles || new Map();
  publish(state, {});
}

function admin(adminRouter, state) {
  adminRouter.post('/content/tutorial', (req, res) => {
    const body = req.body || {};
    if (body.pages !== undefined && (!Array.isArray(body.pages) || body.pages.some((p) => typeof p !== 'string'))) {
      res.status(400).json({ msg: 'pages is a list of picture names' });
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

module.exports = { register, admin, reset, PAGES };
