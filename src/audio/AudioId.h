/*
 * Gives sounds and channel kinds fixed numbers, shared by the sound table and the player.
 */
#pragma once
// The app's named sounds and the kinds of channel they play on.
namespace Morrowgate::KestroCasino {

// COUNT equals the number of real kinds, 0 to 2; the audio manager's switches send COUNT and
// INVALID to their default branch, which does nothing.
enum class SoundType { SFX = 0, MUSIC = 1, AMBIENCE = 2, COUNT = 3, INVALID = 4 };

// The prefix does not choose the channel; the type in the sound's table entry does.
enum class AudioId {
    SFX_CLICK = 0,
    SFX_DIALOG_CLOSE_CLICK = 1,
    SFX_COIN_UP_LOOP = 2,
    SFX_COIN_UP_END = 3,
    SFX_GAME_LAUNCH = 4,
    SFX_STORE_BUY = 5,
    SFX_DIALOG_OPEN = 6,
    SFX_LEVEL_UP = 7,
    SFX_SLOT_SELECT = 8,
    SFX_LOBBY_JACKPOT2 = 9,
    AMBIENCE_LOBBY = 10,
    MUSIC_LOBBY = 11,
    SFX_SUBLOBBY_CLICK = 12,
    SFX_DIALOG_ACTION = 13,
    VAULT_OPEN = 14,
    VAULT_CLOSE = 15,
    LOYALTY_COLLECT = 16,
    DAILY_TALLY_UP = 17,
    DAILY_COLLECT_DIALOG = 18,
    DAILY_DIAMOND_RESPIN = 19,
    DAILY_ANTICIPATION = 20,
    DAILY_JACKPOT_DANCE = 21,
    DAILY_REEL_SPIN = 22,
    DAILY_REEL_STOP = 23,
    DAILY_SYMBOL_DANCE = 24,
    DAILY_FINAL_TALLY_UP = 25,
    DAILY_PLAT_BONUS = 26,
    VIP_TIER_UP = 27,
    VIP_CARD_FX = 28,
};

} // namespace Morrowgate::KestroCasino
