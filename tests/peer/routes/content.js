'use strict';
// The content server's files, which the built-in configuration finds at the game hub's own
// address: the help-centre page that the client's internet check fetches.

function register(router) {
  router.get('/hc/index.html', (req, res) => {
    res.type('html').send('<!doctype html><html><head><title>Help Centre</title></head><body>Help Centre</body></html>');
  });
}

module.exports = { register };
