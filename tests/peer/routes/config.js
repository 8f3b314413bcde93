'use strict';
// Server configuration groups: every group the client reads at start, with plausible values.

const groups = {
  mobile_interstitials: { GP_Enabled: 'true', AZ_Enabled: 'true', GP_RoundsBetween: '8', AZ_RoundsBetween: '8' },
  mobile_RVA: { GP_Enabled: 'true', AZ_Enabled: 'true', MaxPerSession: '3', MaxPerDay: '10' },
  vault: { enabled: 'true' },
  cache_setup: { GP_min_version: '1', AZ_min_version: '1', asset_bundle_version: '1.0.0', asset_bundle_is_alphanumeric: 'true' },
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

function asGroup(name) {
  return { name, data: Object.entries(groups[name]).map(([key, value]) => ({ key, value })) };
}

function register(router) {
  router.get('/config/group/all', (req, res) => res.json(Object.keys(groups).map(asGroup)));
}

module.exports = { register, groups };
