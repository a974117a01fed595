/*
 * Reads MIT-format annotation files into beats and events with absolute tick positions, and the
 * tick rate from a record's text header. The reader walks the bytes as 16-bit words and keeps a
 * running tick count, because each stored time is only a distance from the one before. Dividing a
 * sample by the header's rate gives seconds.
 */
#include "WfdbAnnotations.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "TestSupport.h"
#include "platform/Numbers.h"

namespace zazudi::test {
namespace {

// Pseudo-codes in the top 6 bits of a word; every other code is an annotation whose low 10 bits
// are the ticks since the previous one.
constexpr int kSkip = 59;  // a 32-bit tick increment follows, high word first
constexpr int kNum = 60;
constexpr int kSub = 61;
constexpr int kChn = 62;
constexpr int kAux = 63;  // low 8 bits: byte count of the text that follows, padded to even

} // namespace

std::vector<WfdbAnnotation> readWfdbAnnotations(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open annotation file " + file.string());
    const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Words are stored low byte first. Callers must make sure that at + 1 lies inside the data.
    auto word = [&](std::size_t at) { return static_cast<unsigned>(data[at] | (data[at + 1] << 8)); };

    std::vector<WfdbAnnotation> annotations;
    std::int64_t ticks = 0;
    std::size_t pos = 0;
    while (pos + 1 < data.size()) {
        const unsigned w = word(pos);
        pos += 2;
        if (w == 0) break;
        const int code = static_cast<int>(w >> 10);
        const unsigned low = w & 0x3FFu;
        if (code == kSkip) {
            if (pos + 4 > data.size()) throw std::runtime_error("annotation file ends inside a skip: " + file.string());
            // The two halves come high word first although each word is low byte first: bytes 01
            // 00 00 00 give 65536, not 1. The signed cast below lets a skip go backwards.
            const std::uint32_t increment = (word(pos) << 16) | word(pos + 2);
            pos += 4;
            ticks += static_cast<std::int32_t>(increment);
        } else if (code == kAux) {
            // Rounds an odd byte count up to keep the next word aligned: 5 bytes advance by 6, 4
            // bytes by 4.
            pos += ((low & 0xFFu) + 1) & ~std::size_t {1};
        } else if (code != kNum && code != kSub && code != kChn) {
            // Word 0x0480 is code 1 with 128 ticks, one second later at 128 Hz.
            ticks += low;
            annotations.push_back({ticks, code});
        }
    }
    return annotations;
}

bool isWfdbBeat(int code) {
    return (code >= 1 && code <= 13) || code == 25 || code == 30 || code == 34 || code == 35 || code == 38 ||
           code == 41;
}

double wfdbRecordRate(const std::filesystem::path& headerFile) {
    std::ifstream in(headerFile);
    std::string line;
    if (!std::getline(in, line)) throw std::runtime_error("cannot read record header " + headerFile.string());
    std::istringstream fields(line);
    std::string name, signals, rate;
    fields >> name >> signals >> rate;
    // The rate field may carry more after a slash or bracket: "360/720" is read as 360.
    const auto value = platform::parseDouble(rate.substr(0, rate.find_first_of("/(")));
    if (!value || *value <= 0.0) throw std::runtime_error("no sampling rate in " + headerFile.string());
    return *value;
}

std::filesystem::path nsr2dbRecord(const std::string& record) { return testDataFolder() / "nsr2db" / record; }

} // namespace zazudi::test
