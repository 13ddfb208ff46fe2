// Bench tool: the memory a group of processes holds on its own, in KiB: every resident page mapped by any
// of them, counted once. PSS shares a library page with every process on the machine that maps it, so
// the same window reads smaller while other WebKit programs run; this figure does not move with them.
// Usage: qurel-bench-unique-pages <pid>...; prints "<KiB>". Needs the rights to read page frame numbers
// (root); without them it prints nothing and fails.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

constexpr std::uint64_t kPresent = 1ull << 63;
constexpr std::uint64_t kFrameMask = (1ull << 55) - 1;

struct Range {
    std::uint64_t start;
    std::uint64_t end;
};

// Mappings with resident pages; the others cannot add a frame and may be huge reservations.
std::vector<Range> resident_ranges(const std::string& pid) {
    std::ifstream smaps("/proc/" + pid + "/smaps");
    std::vector<Range> ranges;
    std::string line;
    Range current{0, 0};
    while (std::getline(smaps, line)) {
        unsigned long long start = 0, end = 0;
        unsigned long long rss = 0;
        if (std::sscanf(line.c_str(), "%llx-%llx ", &start, &end) == 2 && line.find(' ') > line.find('-')) {
            current = {start, end};
        } else if (std::sscanf(line.c_str(), "Rss: %llu kB", &rss) == 1 && rss > 0 &&
                   line.find("[vsyscall]") == std::string::npos) {
            ranges.push_back(current);
        }
    }
    return ranges;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: qurel-bench-unique-pages <pid>...\n");
        return 2;
    }
    const long page = sysconf(_SC_PAGESIZE);
    std::unordered_set<std::uint64_t> frames;
    bool any_frame_number = false;
    for (int i = 1; i < argc; ++i) {
        const std::string pid = argv[i];
        const int fd = open(("/proc/" + pid + "/pagemap").c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        std::vector<std::uint64_t> entries;
        for (const Range& range : resident_ranges(pid)) {
            const std::uint64_t count = (range.end - range.start) / page;
            entries.resize(count);
            const off_t offset = static_cast<off_t>(range.start / page * sizeof(std::uint64_t));
            const ssize_t got = pread(fd, entries.data(), count * sizeof(std::uint64_t), offset);
            for (ssize_t k = 0; k < got / static_cast<ssize_t>(sizeof(std::uint64_t)); ++k) {
                if (!(entries[k] & kPresent)) continue;
                const std::uint64_t frame = entries[k] & kFrameMask;
                any_frame_number = any_frame_number || frame != 0;
                frames.insert(frame);
            }
        }
        close(fd);
    }
    // Without the rights the kernel reports every frame as 0; a count of 1 would be a lie.
    if (!any_frame_number) {
        std::fprintf(stderr, "qurel-bench-unique-pages: page frame numbers are not readable here\n");
        return 1;
    }
    std::printf("%llu\n", static_cast<unsigned long long>(frames.size() * page / 1024));
    return 0;
}
