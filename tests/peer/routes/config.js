'use strict';
// Server configuration groups: every key of every group the client reads, with plausible values
// (data/config-groups.json, shared with the client's tests).
//
// Admin: POST /__admin/config/remove {group, key?} drops one key of a group, or the whole group
// without a key; /__admin/reset brings every group back.

const fs = require('fs');
const path = require('path');

const source = path.join(__dirname, '..', 'data', 'config-groups.json');
const groups = JSON.parse(fs.readFileSync(source, 'utf8'));
const order = Object.keys(groups);

function fresh() {
  return JSON.parse(JSON.stringify(groups));
}

// One group as the server writes it: {_id, name, data: [{key, value}]}.
function asGroups(current) {
  return order
    .filter((name) => current[name] !== undefined)
    .map((name, index) => ({
      _id: `group${order.indexOf(name) + 1}`,
      name,
      data: Object.entries(current[name]).map(([key, value]) => ({ key, value })),
    }));
}

function register(router, state) {
  state.config = state.config || fresh();
  router.get('/config/group/all', (req, res) => res.json(asGroups(state.config)));

  // Groups whose name holds the value, a page at a time.
  router.get('/config/group/search', (req, res) => {
    const value = String(req.query.value || '');
    const page = Math.max(1, Number.parseInt(req.query.page, 10) || 1);
    const perPage = Math.max(1, Number.parseInt(req.query.per_page, 10) || 10);
    const found = asGroups(state.config).filter((g) => g.name.includes(value));
    res.json({ groups: found.slice((page - 1) * perPage, page * perPage) });
  });
}

function admin(router, state) {
  router.post('/config/remove', (req, res) => {
    const { group, key } = req.body || {};
    const current = state.config[group];
    if (typeof group !== 'string' || current === undefined) {
      res.status(404).json({ msg: `no group ${group}` });
      return;
    }
    if (key === undefined) {
      delete state.config[group];
    } else if (Object.prototype.hasOwnProperty.call(current, key)) {
      delete current[key];
    } else {
      res.status(404).json({ msg: `no key ${key} in ${group}` });
      return;
    }
    res.status(204).end();
  });
}

function reset(state) {
  state.config = fresh();
}

module.exports = { register, admin, reset, groups };
