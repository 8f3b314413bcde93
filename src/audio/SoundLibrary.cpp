/*
 * Turns a fixed table of rows into shared sound entries keyed by id and hands them out by lookup.
 * The header's constructor runs the fill, so a new library already has an entry for each row.
 * Callers share ownership with the map, so an entry they hold outlives its replacement or a
 * refill. Destroy goes further and empties the clip inside each mapped entry, which those holders
 * see too; after it, lookups give null until Initialize runs again.
 */
#include "audio/SoundLibrary.h"

namespace Morrowgate::KestroCasino {
namespace {

struct Row {
    AudioId id;
    // Path below SoundData::kResourceFolder.
    const char* clip;
    float volume;
    bool loop;
    SoundType type;
};

// Keep ids unique: the fill assigns by id, so a later row would silently replace an earlier one.
// Clips may repeat, as in the first two rows, and each id still gets its own SoundData.
constexpr Row kTable[] = {
    {AudioId::SFX_CLICK, "Generic/qmt_ui_generic_click", 1.0f, false, SoundType::SFX},
    {AudioId::SFX_DIALOG_CLOSE_CLICK, "Generic/qmt_ui_generic_click", 1.0f, false, SoundType::SFX},
    {AudioId::SFX_COIN_UP_LOOP, "Generic/qmt_coins_accumulate_loop", 1.0f, true, SoundType::SFX},
    {AudioId::SFX_COIN_UP_END, "Generic/qmt_coins_end", 1.0f, false, SoundType::SFX},
    {AudioId::SFX_GAME_LAUNCH, "Generic/qmt_game_launch", 0.6f, false, SoundType::SFX},
    {AudioId::SFX_STORE_BUY, "Generic/qmt_store_buy", 1.0f, false, SoundType::SFX},
    {AudioId::SFX_DIALOG_OPEN, "Generic/qmt_toast_popup", 1.0f, false, SoundType::SFX},
    {AudioId::SFX_LEVEL_UP, "Generic/qmt_level_up", 1.0f, false, SoundType::SFX},
    {AudioId::SFX_SLOT_SELECT, "Generic/qmt_slot_select", 1.0f, false, SoundType::SFX},
    {AudioId::SFX_LOBBY_JACKPOT2, "Generic/lobby_jackpot_win2", 0.1f, false, SoundType::SFX},
    {AudioId::AMBIENCE_LOBBY, "Generic/lobbyAmbience", 0.2f, true, SoundType::AMBIENCE},
    {AudioId::MUSIC_LOBBY, "Generic/lobbyMusic", 0.12f, true, SoundType::MUSIC},
    {AudioId::SFX_SUBLOBBY_CLICK, "Generic/sub_lobby_click", 1.0f, false, SoundType::SFX},
    {AudioId::SFX_DIALOG_ACTION, "Generic/qmt_ui_generic_dialog_confirm", 1.0f, false, SoundType::SFX},
    {AudioId::VAULT_OPEN, "Generic/VaultOpen", 1.0f, false, SoundType::SFX},
    {AudioId::VAULT_CLOSE, "Generic/VaultClose", 1.0f, false, SoundType::SFX},
    {AudioId::LOYALTY_COLLECT, "Generic/vip_collectpoints", 1.0f, false, SoundType::SFX},
    {AudioId::DAILY_TALLY_UP, "DailySpin/add_ends_coinup", 1.0f, false, SoundType::SFX},
    {AudioId::DAILY_COLLECT_DIALOG, "DailySpin/collect_dialog_appears", 1.0f, false, SoundType::SFX},
    {AudioId::DAILY_DIAMOND_RESPIN, "DailySpin/diamond_respin", 1.0f, false, SoundType::SFX},
    {AudioId::DAILY_ANTICIPATION, "DailySpin/jackpot_suspense", 1.0f, false, SoundType::SFX},
    {AudioId::DAILY_JACKPOT_DANCE, "DailySpin/jackpot_symbol_dance", 1.0f, false, SoundType::SFX},
    {AudioId::DAILY_REEL_SPIN, "DailySpin/reel_spin_loop", 1.0f, true, SoundType::SFX},
    // Louder than the rest on purpose; the channel caps what is heard at full volume.
    {AudioId::DAILY_REEL_STOP, "DailySpin/reel_stop", 2.0f, false, SoundType::SFX},
    {AudioId::DAILY_SYMBOL_DANCE, "DailySpin/symbol_dance", 1.0f, false, SoundType::SFX},
    {AudioId::DAILY_FINAL_TALLY_UP, "DailySpin/total_coin_up", 1.0f, false, SoundType::SFX},
    {AudioId::DAILY_PLAT_BONUS, "DailySpin/platinumchipbonus", 1.0f, false, SoundType::SFX},
    {AudioId::VIP_TIER_UP, "VIP/vip_tierup", 1.0f, false, SoundType::SFX},
    {AudioId::VIP_CARD_FX, "VIP/vip_playercardup", 1.0f, false, SoundType::SFX},
};

} // namespace

void SoundLibrary::Initialize() {
    // Also drops entries put in by ReplaceSoundData, so a refill restores the table's own sounds.
    soundDict.clear();
    for (const Row& r : kTable) soundDict[r.id] = std::make_shared<SoundData>(r.clip, r.volume, r.loop, r.type);
}

// Uses find rather than the index operator, so asking for an unknown id gives null and adds
// nothing to the map.
std::shared_ptr<SoundData> SoundLibrary::GetSoundData(AudioId id) const {
    auto it = soundDict.find(id);
    return it == soundDict.end() ? nullptr : it->second;
}

// Adds the id if it is absent. The old entry's clip is not reset, so code still holding that entry
// keeps it.
void SoundLibrary::ReplaceSoundData(AudioId id, std::shared_ptr<SoundData> newSoundData) {
    soundDict[id] = std::move(newSoundData);
}

void SoundLibrary::Destroy() {
    // An entry can be null, since ReplaceSoundData stores whatever pointer it is given.
    for (auto& [id, sound] : soundDict)
        if (sound) sound->Destroy();
    soundDict.clear();
}

} // namespace Morrowgate::KestroCasino
