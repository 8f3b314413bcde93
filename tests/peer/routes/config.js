'use strict';
// Server configuration groups: every group the client reads at start, with plausible values.

const groups = {
  mobile_interstitials: { GP_Enabled: 'true', AZ_Enabled: 'true', GP_RoundsBetween: '8', AZ_RoundsBetween: '8' },
  mobile_RVA: { GP_Enabled: 'true', AZ_Enabled: 'true', MaxAdsPerSession: '3', MaxAdsPerDay: '10' },
  vault: { enabled: 'true' },
  cache_setup: {
    GP_min_version: '1', AZ_min_version: '1', timeout_threshold_seconds: '5', cons_day_reset_localtime: '00:00',
    copyright_year: '2026', asset_bundle_is_alphanumeric: 'true', ftue_asset_bundle_version: '1.0.0',
    asset_bundle_version: '1.0.0', GP_cache_clear_int: '0', AZ_cache_clear_int: '0',
  },
  tutorial_levels: { levels: '1,2,3' },
  machine_config: { reload_minutes: '30' },
  right_bar_order: { order: 'vip,vault,leaderboard' },
  themes: { default: 'classic' },
  leanplum_api: { enabled: 'false' },
  vip_rewards: { text_sliver: 'Silver perks' },
  leaderboard_event: { enabled: 'true' },
  tos_pp: { version: '1' },
  url_links: { support: 'https://support.example.test/', delete_account: 'https://support.example.test/delete' },
  leap_games: { enabled: 'false' },
  level_up: { enabled: 'true' },
  content_asset_quality: { quality: 'high' },
  playngo_contexts: { default: 'lobby' },
  account_deletion: { enabled: 'true' },
};

// One group as the server writes it: {_id, name, data: [{key, value}]}.
function asGroup(name, index) {
  return { _id: `group${index + 1}`, name, data: Object.entries(groups[name]).map(([key, value]) => ({ key, value })) };
}

function register(router) {
  router.get('/config/group/all', (req, res) => res.json(Object.keys(groups).map(asGroup)));

  // Groups whose name holds the value, a page at a time.
  router.get('/config/group/search', (req, res) => {
    const value = String(req.query.value || '');
    const page = Math.max(1, Number.parseInt(req.query.page, 10) || 1);
    const perPage = Math.max(1, Number.parseInt(req.query.per_page, 10) || 10);
    const found = Object.keys(groups).map(asGroup).filter((g) => g.name.includes(value));
    res.json({ groups: found.slice((page - 1) * perPage, page * perPage) });
  });
}

module.exports = { register, groups };
