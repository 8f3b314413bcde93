'use strict';
// The social network's graph, as the client's social SDK stand-in queries it: the player's
// e-mail, the profile-picture address and the picture itself (a real PNG). The access token
// comes in the Authorization header only; a token in the address is refused, as a leak. A
// picture's address may ask for padding after the picture (pad=N bytes).
// Every token belongs to one player with an e-mail; tests register other answers through
// /__admin/routes.

const { encodePng } = require('../png');

// A plain-coloured RGB picture of this size.
function png(width, height, [r, g, b]) {
  return encodePng(width, height, () => [r, g, b]);
}

function oauthError(res, message) {
  res.status(400).json({ error: { message, type: 'OAuthException', code: 190 } });
}

function register(router) {
  const userOf = (req, res) => {
    if (req.query.access_token !== undefined) {
      oauthError(res, 'Access tokens belong in the Authorization header');
      return null;
    }
    const match = /^Bearer (\S+)$/.exec(req.get('authorization') || '');
    if (!match) {
      oauthError(res, 'An active access token must be used to query information about the current user.');
      return null;
    }
    return { token: match[1], id: '10000000000001', email: 'player@example.test' };
  };

  router.get('/graph/me', (req, res) => {
    const user = userOf(req, res);
    if (!user) return;
    const fields = String(req.query.fields || 'id').split(',');
    const answer = { id: user.id };
    if (fields.includes('email')) answer.email = user.email;
    res.json(answer);
  });

  router.get('/graph/me/picture', (req, res) => {
    const user = userOf(req, res);
    if (!user) return;
    const width = Math.min(Math.max(parseInt(req.query.width, 10) || 50, 1), 1000);
    const height = Math.min(Math.max(parseInt(req.query.height, 10) || 50, 1), 1000);
    const url = `${req.protocol}://${req.get('host')}/graph/picture/${encodeURIComponent(user.id)}.png?width=${width}&height=${height}`;
    if (req.query.redirect !== 'false') {
      res.redirect(url);
      return;
    }
    res.json({ data: { height, width, is_silhouette: false, url } });
  });

  router.get('/graph/picture/:file', (req, res) => {
    if (!/^[\w-]+\.png$/.test(req.params.file)) {
      res.status(404).json({ error: { message: 'no such picture' } });
      return;
    }
    const width = Math.min(Math.max(parseInt(req.query.width, 10) || 50, 1), 1000);
    const height = Math.min(Math.max(parseInt(req.query.height, 10) || 50, 1), 1000);
    // pad=N: N bytes after the picture's end, a real picture in an oversized answer.
    const pad = Math.min(Math.max(parseInt(req.query.pad, 10) || 0, 0), 64 * 1024 * 1024);
    res.type('image/png').send(Buffer.concat([png(width, height, [66, 103, 178]), Buffer.alloc(pad)]));
  });
}

module.exports = { register, png };
