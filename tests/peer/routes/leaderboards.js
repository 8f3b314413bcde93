'use strict';
// The leaderboard service: leaderboards by status, prize pools, rankings, results and spins.

const catalogue = require('../data/catalogue');

const STATUSES = ['active', 'expired', 'upcoming'];
const boards = [0, 1, 2, 3, 4, 5].map((b) => ({
  _id: `lb-${b}`,
  leaderBoardName: ['Daily Dash', 'Weekend Warrior', 'High Roller', 'Spin Sprint', 'Jackpot Chase', 'Night Owl'][b],
  games: catalogue.games.filter((g, n) => n % 9 === 0 && n % 4 === b % 4).slice(0, 8).map((g) => g.id),
  durationInSeconds: 86400 * (1 + (b % 3)),
  startTime: '2024-06-01T00:00:00.000Z',
  expiredAt: '2030-06-02T00:00:00.000Z',
  status: STATUSES[b % 3],
  lType: b % 2 ? 'biggestWin' : 'totalWin',
  poolStart: 1000000 * (b + 1),
  coinOut: 0.25 + b / 8,
  rType: 'podium',
  reward: true,
  configuration: {
    podium: { topN: 3, rewards: [500000, 250000, 100000] },
    pool: { percentages: [{ position: 1, percent: 50 }, { position: 2, percent: 30 }, { position: 3, percent: 20 }] },
  },
  bet_category: 'standard',
}));

const boardById = (id) => boards.find((b) => b._id === id);

function entry(position, userID, gameIndex) {
  return {
    userID,
    username: userID.startsWith('u-') ? `Player ${position}` : `Player ${userID}`,
    avatarurl: `https://art.example.test/avatars/${position % 12}.png`,
    score: 5000000 - position * 37500,
    position,
    gameID: catalogue.games[gameIndex % catalogue.games.length].id,
  };
}

function ranking(board, userId, topN, beforeN, afterN, lType) {
  const mine = 20 + (userId.length % 7);
  const range = (from, count) => Array.from({ length: Math.max(0, count) }, (_, i) => entry(from + i, `u-${from + i}`, from + i));
  return {
    topUsers: range(1, topN),
    userScore: entry(mine, userId, mine),
    before: range(mine - beforeN, beforeN),
    after: range(mine + 1, afterN),
    rewards: board.configuration.podium.rewards.map((coins, i) => ({ userID: `u-${i + 1}`, username: `Player ${i + 1}`, avatarurl: '', coins })),
    lType: lType || board.lType,
    games: board.games,
  };
}

const gameResults = (board) => board.games.map((id, i) => {
  const game = catalogue.games.find((g) => g.id === id);
  return { gameID: id, gameName: game.title, coins: 100000 * (i + 1) };
});

function register(router, state) {
  state.resolved = state.resolved || new Set();
  const base = '/lboards/v1';
  const count = (v) => (v === undefined ? 0 : Math.max(0, Math.min(100, Number(v) || 0)));

  router.get(`${base}/leaderboards`, (req, res) => {
    const wanted = String(req.query.status || '').split(',');
    res.json({ leaderboards: boards.filter((b) => wanted.includes(b.status)), status: 'ok' });
  });

  router.get(`${base}/pool_stats`, (req, res) => {
    res.json({ data: { tournamentpools: boards.map((b) => ({ leaderboardId: b._id, pool: b.poolStart + 12345 })) }, status: 'ok' });
  });

  router.get(`${base}/leaderboard/:board/userid/:user`, (req, res) => {
    const board = boardById(req.params.board);
    if (!board) {
      res.status(404).json({ msg: 'leaderboard not found' });
      return;
    }
    const q = req.query;
    res.json({ results: ranking(board, req.params.user, count(q.topN), count(q.beforeN), count(q.afterN)), status: 'ok' });
  });

  router.get(`${base}/leaderboard/:board/biggestwins/:user`, (req, res) => {
    const board = boardById(req.params.board);
    if (!board) res.status(404).json({ msg: 'leaderboard not found' });
    else res.json({ results: ranking(board, req.params.user, count(req.query.topN), count(req.query.beforeN), count(req.query.afterN), 'biggestWin'), status: 'ok' });
  });

  router.get(`${base}/leaderboard/:board/games`, (req, res) => {
    const board = boardById(req.params.board);
    if (!board) res.status(404).json({ msg: 'leaderboard not found' });
    else res.json({ gameResults: { games: gameResults(board) }, status: 'ok' });
  });

  router.get(`${base}/leaderboard/:board/userid/:user/games`, (req, res) => {
    const board = boardById(req.params.board);
    if (!board) res.status(404).json({ msg: 'leaderboard not found' });
    else res.json({ gameResults: { userScore: entry(21, req.params.user, 21), games: gameResults(board) }, status: 'ok' });
  });

  router.get(`${base}/results/:user`, (req, res) => {
    const user = req.params.user;
    const finished = boards.filter((b) => b.status === 'expired' && !state.resolved.has(`${user}|${b._id}`));
    res.json({
      results: finished.map((b) => ({ leaderboardID: b._id, startedAt: b.startTime, expiredAt: b.expiredAt, results: ranking(b, user, 3, 2, 2) })),
    });
  });

  router.get(`${base}/results/:user/resolve/:board`, (req, res) => {
    const key = `${req.params.user}|${req.params.board}`;
    if (!boardById(req.params.board)) res.json({ status: 'error', error: 'leaderboard not found' });
    else if (state.resolved.has(key)) res.json({ status: 'error', error: 'already resolved' });
    else {
      state.resolved.add(key);
      res.json({ status: 'ok', error: '' });
    }
  });

  const perGame = () => catalogue.games.filter((g, n) => n % 9 === 0).map((g, i) => ({
    game: g,
    boards: boards.filter((b) => b.games.includes(g.id)).map((b) => ({ leaderboardId: b._id, leaderboardType: b.lType })),
    amount: 1000 * (i + 3),
  }));

  router.get(`${base}/games`, (req, res) => {
    res.json({ games: perGame().map((p) => ({ gameName: p.game.title, gameId: p.game.id, creditsWon: p.amount * 1000, leaderboards: p.boards })) });
  });

  router.get(`${base}/games_spins`, (req, res) => {
    res.json({ games: perGame().map((p) => ({ gameName: p.game.title, gameId: p.game.id, spins: p.amount, leaderboards: p.boards })) });
  });
}

module.exports = { register, boards };
