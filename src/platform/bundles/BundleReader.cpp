/*
 * Turns the bytes of a ustar archive into a Bundle, or into an error text when anything in them is
 * out of place. ReadBundle walks the archive once, front to back: the first member is parsed into
 * a plan, then each further member is matched against the plan entry at the same position and
 * decoded by its kind. The helpers report a problem by throwing a Refusal, which ReadBundle
 * catches and turns into the result's error. A running total of member sizes passes through every
 * read, and the bundle is built only if the archive ends where the plan does.
 */
#include "platform/bundles/BundleReader.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "platform/json/OutsideJson.h"

namespace Platform::Bundles {
namespace {

struct ArchiveFree {
    void operator()(archive* a) const { archive_read_free(a); }
};

struct Planned {
    std::string name;
    AssetKind kind;
    int width = 0;
    int height = 0;
};

// Not derived from std::exception, so ReadBundle's two handlers stay apart: this text is passed
// on, while other exceptions get a general message.
struct Refusal {
    std::string why;
};

[[noreturn]] void Refuse(std::string why) { throw Refusal{std::move(why)}; }

// Gives the assets in manifest order, which ReadBundle relies on as the order of the archive's
// members. Unknown members of the JSON are ignored.
std::vector<Planned> ReadManifest(std::string_view text, const BundleLimits& limits) {
    std::string fault;
    auto doc = Json::TryParse(text, &fault);
    if (!doc) Refuse("the manifest is not readable JSON: " + fault);
    if (!doc->is_object()) Refuse("the manifest is not an object");
    auto format = doc->find("format");
    if (format == doc->end() || !format->is_number_integer() || format->get<long long>() != kManifestFormat)
        Refuse("the manifest's format is not " + std::to_string(kManifestFormat));
    auto assets = doc->find("assets");
    if (assets == doc->end() || !assets->is_array()) Refuse("the manifest has no asset list");
    // The manifest itself takes one of the maxMembers places: with 512, a list of 511 assets
    // passes and one of 512 is refused.
    if (assets->size() + 1 > limits.maxMembers)
        Refuse("the manifest lists more than " + std::to_string(limits.maxMembers - 1) + " assets");
    std::vector<Planned> planned;
    // Seeded with the manifest's own name, so an asset called manifest.json is refused as a
    // duplicate.
    std::set<std::string> seen{std::string(kManifestName)};
    for (const auto& item : *assets) {
        if (!item.is_object()) Refuse("a manifest entry is not an object");
        auto name = item.find("name");
        auto kind = item.find("kind");
        if (name == item.end() || !name->is_string() || !IsPlainMemberName(name->get_ref<const std::string&>()))
            Refuse("a manifest entry has no plain file name");
        if (!seen.insert(name->get<std::string>()).second) Refuse("the manifest names an asset twice");
        std::optional<AssetKind> k;
        if (kind != item.end() && kind->is_string()) k = AssetKindFromName(kind->get_ref<const std::string&>());
        if (!k) Refuse("a manifest entry has an unknown kind");
        Planned p{name->get<std::string>(), *k};
        if (*k == AssetKind::Sprite) {
            auto side = [&](const char* key) {
                auto v = item.find(key);
                if (v == item.end() || !v->is_number_integer()) Refuse("a sprite entry has no whole " + std::string(key));
                long long n = v->get<long long>();
                // Checked while still a long long, so the narrowing below cannot change the value;
                // with the default limit 16384 passes and 16385 is refused.
                if (n < 1 || n > limits.maxImageSide) Refuse("a sprite entry's " + std::string(key) + " is out of range");
                return int(n);
            };
            p.width = side("width");
            p.height = side("height");
        }
        planned.push_back(std::move(p));
    }
    return planned;
}

// An empty animations object is accepted, but each entry must be a number of seconds from 0 to
// 1e6.
UI::SkeletonDataPtr ReadSkeleton(const std::string& name, std::string_view bytes) {
    auto doc = Json::TryParse(bytes);
    if (!doc || !doc->is_object()) Refuse("skeleton \"" + name + "\" is not a JSON object");
    auto animations = doc->find("animations");
    if (animations == doc->end() || !animations->is_object()) Refuse("skeleton \"" + name + "\" has no animations");
    std::map<std::string, float> durations;
    for (auto it = animations->begin(); it != animations->end(); ++it) {
        if (!it->is_number() || it->get<double>() < 0 || it->get<double>() > 1e6)
            Refuse("skeleton \"" + name + "\" has an animation without a duration");
        durations[it.key()] = float(it->get<double>());
    }
    // Applies only when skins is left out; a list that is present replaces it whole and must not
    // be empty.
    std::vector<std::string> skins{"default"};
    if (auto s = doc->find("skins"); s != doc->end()) {
        if (!s->is_array() || s->empty()) Refuse("skeleton \"" + name + "\" has no skin list");
        skins.clear();
        for (const auto& skin : *s) {
            if (!skin.is_string()) Refuse("skeleton \"" + name + "\" has a skin without a name");
            skins.push_back(skin.get<std::string>());
        }
    }
    return UI::SkeletonData::Create(name, std::move(durations), std::move(skins));
}

BundleAsset MakeAsset(const Planned& p, std::string bytes) {
    BundleAsset asset;
    asset.name = p.name;
    asset.kind = p.kind;
    switch (p.kind) {
    case AssetKind::Sprite:
        asset.texture = UI::Texture2D::LoadImage(p.name, bytes);
        if (!asset.texture) Refuse("sprite \"" + p.name + "\" is not a PNG or JPEG picture");
        // The decoded size must match the manifest: an entry of 256 by 512 refuses a picture of
        // 512 by 256.
        if (asset.texture->width != p.width || asset.texture->height != p.height)
            Refuse("sprite \"" + p.name + "\" is not the size its manifest entry gives");
        break;
    case AssetKind::Skeleton:
        asset.skeleton = ReadSkeleton(p.name, bytes);
        break;
    case AssetKind::Audio: {
        auto clip = Audio::Clips::ParseWav(bytes, p.name);
        if (!clip) Refuse("audio \"" + p.name + "\" is not a PCM WAV file");
        asset.clip = std::make_shared<const Audio::AudioClip>(std::move(*clip));
        break;
    }
    case AssetKind::Material:
    case AssetKind::Text:
        break;
    }
    asset.bytes = std::move(bytes);
    return asset;
}

// The next member's bytes, every limit checked before anything is read.
std::string ReadMember(archive* a, archive_entry* entry, std::size_t limit, std::size_t& total,
                       const BundleLimits& limits) {
    if (archive_entry_filetype(entry) != AE_IFREG) Refuse("a member is not a regular file");
    if (!archive_entry_size_is_set(entry) || archive_entry_size(entry) < 0) Refuse("a member has no size");
    const auto size = static_cast<unsigned long long>(archive_entry_size(entry));
    if (size > limit) Refuse("a member is larger than " + std::to_string(limit) + " bytes");
    // total never exceeds maxTotalBytes here, so the subtraction cannot wrap as a sum might. With
    // a limit of 100 and 70 already counted, 30 more bytes pass and 31 are refused.
    if (size > limits.maxTotalBytes - total)
        Refuse("the members together are larger than " + std::to_string(limits.maxTotalBytes) + " bytes");
    total += size;
    std::string bytes(size, '\0');
    std::size_t got = 0;
    // A read may return fewer bytes than asked for, so it continues at got until the declared size
    // is filled; an empty member skips the loop.
    while (got < size) {
        la_ssize_t n = archive_read_data(a, bytes.data() + got, size - got);
        if (n < 0) Refuse("a member is damaged or cut short");
        if (n == 0) Refuse("a member is cut short");
        got += std::size_t(n);
    }
    return bytes;
}

// Next header: true for a member, false at the archive's end.
bool NextHeader(archive* a, archive_entry** entry) {
    int rc = archive_read_next_header(a, entry);
    if (rc == ARCHIVE_EOF) return false;
    if (rc != ARCHIVE_OK) Refuse("the archive is damaged or cut short");
    // libarchive knows the format only once a header has been read, so it is checked here, and
    // again at each member.
    if (archive_format(a) != ARCHIVE_FORMAT_TAR_USTAR) Refuse("the archive is not a plain ustar archive");
    return true;
}

// A missing name becomes empty text, which neither equals the manifest's name nor passes
// IsPlainMemberName.
std::string MemberName(archive_entry* entry) {
    const char* name = archive_entry_pathname(entry);
    return name ? std::string(name) : std::string();
}

} // namespace

bool IsPlainMemberName(std::string_view name) {
    if (name.empty() || name.size() > 100) return false;
    // Refuses two dots anywhere, so a..b fails as well as .. itself, while a.b passes.
    if (name == "." || name.find("..") != std::string_view::npos) return false;
    // unsigned char keeps UTF-8 bytes from 0x80 up positive; as negative values they would fall
    // below 0x20 and be refused.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\') return false;
    return true;
}

BundleReadResult ReadBundle(std::string_view bytes, const BundleLimits& limits) {
    BundleReadResult result;
    if (bytes.size() > limits.maxBundleBytes) {
        result.error = "the bundle is larger than " + std::to_string(limits.maxBundleBytes) + " bytes";
        return result;
    }
    if (bytes.empty()) {
        result.error = "the bundle is empty";
        return result;
    }
    // Reads straight from the caller's bytes without copying the archive first, so they must stay
    // alive until this call returns.
    std::unique_ptr<archive, ArchiveFree> a(archive_read_new());
    if (!a || archive_read_support_format_tar(a.get()) != ARCHIVE_OK ||
        archive_read_open_memory(a.get(), bytes.data(), bytes.size()) != ARCHIVE_OK) {
        result.error = "the bundle is not an archive";
        return result;
    }
    try {
        archive_entry* entry = nullptr;
        std::size_t total = 0;
        if (!NextHeader(a.get(), &entry)) Refuse("the archive has no members");
        if (MemberName(entry) != kManifestName) Refuse("the first member is not the manifest");
        // No member can hold more than the input itself: a header that says so is not believed.
        const std::size_t manifestLimit = std::min(limits.maxManifestBytes, bytes.size());
        const std::size_t memberLimit = std::min(limits.maxMemberBytes, bytes.size());
        auto planned = ReadManifest(ReadMember(a.get(), entry, manifestLimit, total, limits), limits);
        std::vector<BundleAsset> assets;
        assets.reserve(planned.size());
        for (const auto& p : planned) {
            if (!NextHeader(a.get(), &entry)) Refuse("the archive ends before asset \"" + p.name + "\"");
            std::string name = MemberName(entry);
            if (!IsPlainMemberName(name)) Refuse("a member's name is not a plain file name");
            // Compared by position, so the right assets in a different order are refused too.
            if (name != p.name) Refuse("a member is not the asset the manifest lists in its place");
            assets.push_back(MakeAsset(p, ReadMember(a.get(), entry, memberLimit, total, limits)));
        }
        if (NextHeader(a.get(), &entry)) Refuse("the archive holds members the manifest does not list");
        // Set only once every check has passed, so a refusal leaves the bundle null.
        result.bundle = std::make_shared<const Bundle>(std::move(assets));
    } catch (const Refusal& refusal) {
        result.error = refusal.why;
    } catch (const std::exception&) {
        result.error = "the bundle could not be read";
    }
    return result;
}

} // namespace Platform::Bundles
