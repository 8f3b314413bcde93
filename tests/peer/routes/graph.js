'use strict';
// The social network's graph, as the client's social SDK stand-in queries it: the player's
// e-mail, the profile-picture address and the picture itself (a real PNG). The access token
// comes in the Authorization header only; a token in the address is refused, as a leak. A
// picture's address may ask for padding after the picture (pad=N bytes).
// Every token belongs to one player with an e-mail; tests register other answers through
// /__admin/routes.

const zlib = require('zlib');

const CRC_TABLE = (() => {
  const table = new Int32Array(256);
  for (let n = 0; n < 256; n += 1) {
    let c = n;
    for (let k = 0; k < 8; k += 1) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c;
  }
  return table;
})();

function crc32(buffer) {
  let c = -1;
  for (const byte of buffer) c = CRC_TABLE[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ -1) >>> 0;
}

function chunk(type, data) {
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([length, body, crc]);
}

// A plain-coloured RGB picture of this size.
function png(width, height, [r, g, b]) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8; // bit depth
  header[9] = 2; // RGB
  const row = Buffer.alloc(1 + width * 3);
  for (let x = 0; x < width; x += 1) row.set([r, g, b], 1 + x * 3);
  const raw = Buffer.concat(Array.from({ length: height }, () => row));
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', zlib.deflateSync(raw)),
    chunk('IEND', Buffer.alloc(0)),
  ]);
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
