#pragma once
// Bundle bytes for tests: archives made by GNU tar (the real peer) from files in a temporary
// folder, and hand-written ustar archives for what GNU tar will not make (hostile names, links,
// lying sizes).
#include <string>
#include <vector>

namespace BundleTests {

struct Member {
    std::string name;
    std::string bytes;
    char type = '0'; // ustar type flag: '0' file, '2' symbolic link, '5' folder
};

// A PNG header of that size (the texture loader reads only the header).
std::string Png(int width, int height);
// A short PCM WAV clip.
std::string Wav();

struct Entry {
    std::string name;
    std::string kind;
    int width = 0;
    int height = 0;
};
std::string Manifest(const std::vector<Entry>& entries);

// A manifest and one asset of every kind, in manifest order.
std::vector<Member> GoodMembers();

// `tar --format=<format> -cf` over the members written into a temporary folder, in order.
std::string TarArchive(const std::vector<Member>& members, const std::string& format = "ustar",
                       const std::string& extraFlag = {});
// The same layout written by hand: ustar headers, contents padded to 512, two zero blocks.
std::string UstarArchive(const std::vector<Member>& members);
// One ustar header whose size field says `claimedSize` (nothing follows).
std::string UstarHeader(const std::string& name, unsigned long long claimedSize, char type = '0');

} // namespace BundleTests
