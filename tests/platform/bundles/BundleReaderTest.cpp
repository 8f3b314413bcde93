/*
 * Feeds archives held in memory to the bundle reader and checks that it returns either a complete
 * bundle or none at all with a reason. Good archives are read into typed assets, which are then
 * looked up by name, kind and position. A large table starts from valid input and breaks one rule
 * per case, from archive headers and limits to manifest entries and asset contents. Further tests
 * cut a good archive at many places, check the rules for names, and run the reader over the stored
 * fuzz corpus.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "support/BundleArchives.h"
#include "platform/bundles/BundleReader.h"
#include "support/TempFolder.h"

using namespace Platform::Bundles;
using namespace BundleTests;

namespace {

// Puts the manifest in front, since an archive with any other first member is refused before its
// assets are looked at.
std::vector<Member> WithManifest(std::string manifest, std::vector<Member> assets) {
    assets.insert(assets.begin(), Member{"manifest.json", std::move(manifest)});
    return assets;
}

// One text asset per name, listed in order.
std::vector<Member> TextBundle(const std::vector<std::string>& names) {
    // Manifest entries and members are built side by side in the same order, as the reader
    // demands. Cases that need a mismatch change the returned members afterwards; index 0 is the
    // manifest.
    std::vector<Entry> entries;
    std::vector<Member> assets;
    for (const auto& n : names) {
        entries.push_back({n, "text"});
        assets.push_back({n, "x"});
    }
    return WithManifest(Manifest(entries), assets);
}

// For example, Nested(3) gives "[[[]]]": valid JSON whose only trouble is its depth.
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(BundleReaderTest, AGoodArchiveFromGnuTarReadsIntoTypedAssetsInManifestOrder) {
    auto read = ReadBundle(TarArchive(GoodMembers()));
    ASSERT_TRUE(read.bundle) << read.error;
    const Bundle& b = *read.bundle;
    // The manifest is read but is not an asset itself, so six members give five names.
    EXPECT_EQ(b.AssetNames(), (std::vector<std::string>{"tallButton", "banner_SkeletonData", "banner_Material",
                                                          "theme.wav", "about.txt"}));
    auto texture = b.LoadTexture("tallButton");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width, 64);
    EXPECT_EQ(texture->height, 128);
    EXPECT_EQ(texture->format, "png");
    auto sprite = b.LoadSprite("tallButton");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->size.x, 64);
    auto skeleton = b.LoadSkeletonData("banner_SkeletonData");
    ASSERT_TRUE(skeleton);
    EXPECT_FLOAT_EQ(skeleton->Duration("idle"), 1.5f);
    EXPECT_TRUE(skeleton->HasSkin("gold"));
    EXPECT_EQ(b.LoadMaterial("banner_Material"), "shader: skeleton\n");
    auto clip = b.LoadAudioClip("theme.wav");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->frequency, 8000);
    EXPECT_DOUBLE_EQ(clip->length, 0.05); // 800 bytes of 16-bit mono at 8000 Hz
    EXPECT_EQ(b.LoadText("about.txt"), "Spin to win.\n");
}

TEST(BundleReaderTest, LoadsByNameAndPositionAreCheckedAgainstWhatTheBundleHolds) {
    auto read = ReadBundle(UstarArchive(GoodMembers()));
    ASSERT_TRUE(read.bundle) << read.error;
    const Bundle& b = *read.bundle;
    ASSERT_EQ(b.AssetCount(), 5u);
    ASSERT_TRUE(b.AssetAt(4));
    EXPECT_EQ(b.AssetAt(4)->name, "about.txt");
    EXPECT_EQ(b.AssetAt(5), nullptr);
    // The largest possible index: a bounds check that first adds one would wrap round to zero and
    // let it through.
    EXPECT_EQ(b.AssetAt(std::size_t(-1)), nullptr);
    EXPECT_EQ(b.LoadSprite("missing"), nullptr);
    // A lookup has to match the kind as well as the name. Asking for the wrong kind gives the same
    // empty result as a missing name, not an error.
    EXPECT_EQ(b.LoadSprite("about.txt"), nullptr) << "a text is no sprite";
    EXPECT_EQ(b.LoadText("tallButton"), std::nullopt);
    EXPECT_EQ(b.LoadSkeletonData("banner_Material"), nullptr);
    EXPECT_EQ(b.LoadAudioClip("tallButton"), nullptr);
}

TEST(BundleReaderTest, AManifestWithNoAssetsIsAnEmptyBundle) {
    // An empty list of assets is valid, unlike an archive without a manifest.
    auto read = ReadBundle(TarArchive({{"manifest.json", Manifest({})}}));
    ASSERT_TRUE(read.bundle) << read.error;
    EXPECT_EQ(read.bundle->AssetCount(), 0u);
}

// The bytes come from a function, so an archive is built when its test runs and not while the
// tests are being registered. Cases that name no limits use the defaults.
struct RefusedCase {
    const char* what;
    std::function<std::string()> bytes;
    std::string errorPart;
    BundleLimits limits{};
};

// Takes a pointer to the limit to change and leaves the others at their defaults, so a case can
// trip only the limit it is about.
BundleLimits Small(std::size_t BundleLimits::*field, std::size_t value) {
    BundleLimits l;
    l.*field = value;
    return l;
}

class RefusedBundleTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedBundleTest, IsRefusedAsAWholeWithAReason) {
    const auto& c = GetParam();
    auto read = ReadBundle(c.bytes(), c.limits);
    // There is no partial result: one bad member loses the assets read before it too.
    EXPECT_EQ(read.bundle, nullptr) << c.what;
    EXPECT_NE(read.error.find(c.errorPart), std::string::npos) << c.what << ": " << read.error;
}

// Shared by the cases that cut or limit a good archive. Their functions read it only when a test
// runs, after it has been initialised.
const std::string kGood = TarArchive(GoodMembers());

// Offsets follow the 512-byte blocks of tar. In the good archive the manifest has one header block
// and one data block, so 300 cuts its header, 1024 ends exactly after it, and 512 * 3 + 20 = 1556
// falls 20 bytes into the first asset. A limit of 3 members allows 2 assets because the manifest
// takes one place. The huge size field claims 8 GiB with only 1024 bytes behind it, so it has to
// be refused from the header alone.
INSTANTIATE_TEST_SUITE_P(
    Inputs, RefusedBundleTest,
    ::testing::Values(
        RefusedCase{"empty", [] { return std::string(); }, "empty"},
        RefusedCase{"not an archive", [] { return std::string(4096, 'x'); }, "not an archive"},
        RefusedCase{"only the end blocks", [] { return std::string(1024, '\0'); }, "no members"},
        RefusedCase{"cut inside the manifest's header", [] { return kGood.substr(0, 300); }, "not an archive"},
        RefusedCase{"cut inside a member", [] { return kGood.substr(0, 512 + 512 + 512 + 20); }, "cut short"},
        RefusedCase{"cut after the manifest", [] { return kGood.substr(0, 1024); }, "ends before asset"},
        RefusedCase{"a damaged header checksum",
                    [] {
                        // Works on a copy, because the other cases share the good archive.
                        std::string b = kGood;
                        b[512 + 512 + 148] ^= 0x01; // the second member's checksum
                        return b;
                    },
                    "damaged"},
        RefusedCase{"compressed", [] { return TarArchive(GoodMembers(), "ustar", "--gzip"); }, "not an archive"},
        RefusedCase{"GNU dialect", [] { return TarArchive(GoodMembers(), "gnu"); }, "not a plain ustar"},
        RefusedCase{"pax dialect", [] { return TarArchive(GoodMembers(), "pax"); }, "ustar"},
        RefusedCase{"whole bundle over the limit", [] { return kGood; }, "bundle is larger",
                    Small(&BundleLimits::maxBundleBytes, 4096)},
        RefusedCase{"one member over the limit", [] { return kGood; }, "member is larger",
                    Small(&BundleLimits::maxMemberBytes, 100)},
        RefusedCase{"members together over the limit", [] { return kGood; }, "together are larger",
                    Small(&BundleLimits::maxTotalBytes, 1000)},
        RefusedCase{"manifest over its limit", [] { return kGood; }, "member is larger",
                    Small(&BundleLimits::maxManifestBytes, 50)},
        RefusedCase{"a size field larger than the input",
                    [] { return UstarHeader("manifest.json", 8ull << 30) + std::string(1024, '\0'); },
                    "member is larger"},
        RefusedCase{"manifest not first",
                    [] { return UstarArchive({{"about.txt", "x"}, {"manifest.json", Manifest({})}}); },
                    "first member is not the manifest"},
        RefusedCase{"a climbing member name",
                    [] { return UstarArchive(WithManifest(Manifest({{"ok", "text"}}), {{"../evil", "x"}})); },
                    "not a plain file name"},
        RefusedCase{"an absolute member name",
                    [] { return UstarArchive(WithManifest(Manifest({{"ok", "text"}}), {{"/etc/evil", "x"}})); },
                    "not a plain file name"},
        RefusedCase{"a member in a folder",
                    [] { return UstarArchive(WithManifest(Manifest({{"ok", "text"}}), {{"a/b", "x"}})); },
                    "not a plain file name"},
        RefusedCase{"a climbing name in the manifest",
                    [] { return UstarArchive(WithManifest(Manifest({{"..", "text"}}), {{"..", "x"}})); },
                    "no plain file name"},
        RefusedCase{"a back-slash name in the manifest",
                    [] { return UstarArchive(WithManifest(Manifest({{"a\\\\b", "text"}}), {{"a\\b", "x"}})); },
                    "no plain file name"},
        RefusedCase{"a symbolic link",
                    [] { return UstarArchive(WithManifest(Manifest({{"ok", "text"}}), {{"ok", "", '2'}})); },
                    "not a regular file"},
        RefusedCase{"a folder member",
                    [] { return UstarArchive(WithManifest(Manifest({{"ok", "text"}}), {{"ok", "", '5'}})); },
                    "not a regular file"},
        RefusedCase{"more assets listed than members may be", [] { return TarArchive(TextBundle({"a", "b", "c"})); },
                    "more than 2 assets", Small(&BundleLimits::maxMembers, 3)},
        RefusedCase{"a member the manifest does not list",
                    [] {
                        auto m = TextBundle({"a"});
                        // Added after the manifest was made, so the archive holds one more member
                        // than is listed.
                        m.push_back({"b", "x"});
                        return TarArchive(m);
                    },
                    "does not list"},
        RefusedCase{"fewer members than listed",
                    [] {
                        auto m = TextBundle({"a", "b"});
                        // Removes the member "b" but leaves it in the manifest, which is why the
                        // error names it.
                        m.pop_back();
                        return TarArchive(m);
                    },
                    "ends before asset \"b\""},
        RefusedCase{"members out of manifest order",
                    [] {
                        auto m = TextBundle({"a", "b"});
                        // Indexes 1 and 2 are the two assets; the manifest at 0 stays first, so
                        // only the order of the assets is wrong.
                        std::swap(m[1], m[2]);
                        return TarArchive(m);
                    },
                    "not the asset the manifest lists"},
        RefusedCase{"an asset named twice",
                    [] { return UstarArchive(TextBundle({"a", "a"})); }, "twice"},
        RefusedCase{"a manifest nested too deep",
                    [] { return TarArchive(WithManifest("{\"format\":1,\"assets\":[],\"x\":" + Nested(300) + "}", {})); },
                    "not readable JSON"},
        RefusedCase{"a manifest that is not JSON", [] { return TarArchive(WithManifest("{\"format\":1,", {})); },
                    "not readable JSON"},
        RefusedCase{"a manifest of another format",
                    [] { return TarArchive(WithManifest("{\"format\":2,\"assets\":[]}", {})); }, "format"},
        RefusedCase{"an unknown kind",
                    [] { return TarArchive(WithManifest(Manifest({{"a", "video"}}), {{"a", "x"}})); },
                    "unknown kind"},
        RefusedCase{"a sprite without a size",
                    [] {
                        // The manifest is written out by hand to leave out width and height. The
                        // member is a real 2 by 2 picture, so the missing size is the only thing
                        // wrong.
                        return TarArchive(WithManifest(R"({"format":1,"assets":[{"name":"a","kind":"sprite"}]})",
                                                       {{"a", Png(2, 2)}}));
                    },
                    "no whole width"},
        RefusedCase{"a sprite of another size",
                    [] { return TarArchive(WithManifest(Manifest({{"a", "sprite", 64, 64}}), {{"a", Png(64, 65)}})); },
                    "not the size"},
        RefusedCase{"a sprite that is no picture",
                    [] { return TarArchive(WithManifest(Manifest({{"a", "sprite", 4, 4}}), {{"a", "GIF89a...."}})); },
                    "not a PNG or JPEG"},
        RefusedCase{"a sprite too large a side",
                    [] { return TarArchive(WithManifest(Manifest({{"a", "sprite", 20000, 4}}), {{"a", Png(20000, 4)}})); },
                    "out of range"},
        RefusedCase{"an audio clip that is no WAV",
                    [] { return TarArchive(WithManifest(Manifest({{"a", "audio"}}), {{"a", "ID3 mp3"}})); },
                    "not a PCM WAV"},
        RefusedCase{"a skeleton without animations",
                    [] { return TarArchive(WithManifest(Manifest({{"a", "skeleton"}}), {{"a", "{\"skins\":[]}"}})); },
                    "no animations"},
        RefusedCase{"a skeleton nested too deep",
                    [] { return TarArchive(WithManifest(Manifest({{"a", "skeleton"}}), {{"a", Nested(400)}})); },
                    "not a JSON object"}),
    [](const auto& info) {
        std::string name;
        // Everything but letters and digits becomes an underscore, as test names require. Two
        // descriptions that differ only in punctuation would therefore clash.
        for (char c : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(BundleReaderTest, EveryPrefixOfAGoodBundleIsRefusedWithoutACrash) {
    // A bundle cut anywhere; the trailing end blocks may go without loss.
    const std::string good = UstarArchive(GoodMembers());
    // The archive ends in two zero blocks of 512 bytes. Cuts stop short of them, because a bundle
    // without them is still complete.
    const std::size_t lastData = good.size() - 1024;
    // The step shares no factor with 512, so the cuts fall at shifting places within headers, data
    // and padding. The first one, at 0, is the empty input.
    for (std::size_t cut = 0; cut < lastData; cut += 97) {
        auto read = ReadBundle(std::string_view(good).substr(0, cut));
        EXPECT_EQ(read.bundle, nullptr) << "cut at " << cut;
    }
}

TEST(BundleReaderTest, PlainNamesAreFileNamesWithoutSeparatorsOrClimbing) {
    for (const char* ok : {"tallButton", "banner_SkeletonData", "a.b.png", "x y"}) EXPECT_TRUE(IsPlainMemberName(ok)) << ok;
    // Two dots in a row are refused anywhere, even in "a..b", which would not climb; single dots
    // as in "a.b.png" are fine. The back-slash and the tab are refused as well.
    for (const char* bad : {"", ".", "..", "../a", "a/..", "/a", "a/b", "a\\b", "a..b", "a\tb"})
        EXPECT_FALSE(IsPlainMemberName(bad)) << bad;
    // A ustar header has 100 bytes for the name, and this one is a single character longer.
    EXPECT_FALSE(IsPlainMemberName(std::string(101, 'a')));
    // The length is given because the text would otherwise end at the zero byte and become "a", a
    // valid name.
    EXPECT_FALSE(IsPlainMemberName(std::string("a\0b", 3)));
}

} // namespace

namespace {

// The fuzz corpus starts from a valid bundle and from every kind of refusal.
TEST(BundleReaderTest, TheFuzzCorpusHoldsOneGoodBundleAndRefusedOnes) {
    // The path starts from the source folder set by the build, so the test does not depend on the
    // folder it is run from.
    const std::filesystem::path corpus = std::filesystem::path(KESTRO_SOURCE_DIR) / "fuzz/corpus/bundle_reader";
    std::size_t good = 0, refused = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        auto read = ReadBundle(TestSupport::ReadBytes(entry.path()));
        const std::string name = entry.path().filename().string();
        // Good files are recognised by name, and any other file is expected to be refused. A new
        // readable file in the corpus must be added here and to the count below.
        if (name == "good.bundle" || name == "empty-manifest.bundle" || name == "icons-game.bundle" ||
            name == "custom-banner.bundle") {
            EXPECT_TRUE(read.bundle) << name << ": " << read.error;
            ++good;
        } else {
            EXPECT_FALSE(read.bundle) << name;
            ++refused;
        }
    }
    // An exact count shows up a good file that was lost or renamed, while refused files may grow
    // in number freely.
    EXPECT_EQ(good, 4u);
    EXPECT_GE(refused, 5u);
}

} // namespace
