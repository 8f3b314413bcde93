'use strict';
// Chip credits and debits with the live socket's "balance" message to the player's own clients.
// The socket endpoint registers state.pushToSession(hash, event, payload); sessions name their
// player through state.sessions (routes/user.js).

function balanceMessage(player, delta, reason) {
  const message = {
    coins: player.coins,
    deltas: { coins: delta, loyaltyPoints: 0 },
    loyaltypoints: player.loyaltyPoints,
    xplevelstart: player.xpLevelStart,
    xplevelend: player.xpLevelEnd,
    xp: player.xp,
    xplevel: player.xpLevel,
  };
  // A message without a reason is one the client must take as "no reason".
  if (reason !== undefined && reason !== null) message.deltas.reason = reason;
  return message;
}

// Changes the player's coins by delta and tells every client signed in as that player.
// Answers how many clients heard it.
function credit(state, player, delta, reason) {
  player.coins += delta;
  let delivered = 0;
  if (state.pushToSession && state.sessions) {
    for (const [hash, userId] of state.sessions) {
      if (userId === player.id) delivered += state.pushToSession(hash, 'balance', balanceMessage(player, delta, reason));
    }
  }
  return delivered;
}

module.exports = { credit, balanceMessage };
