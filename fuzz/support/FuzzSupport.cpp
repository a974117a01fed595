#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <unistd.h>

#include "beats/BasicTypeLabels.h"
#include "platform/FileIO.h"
#include "platform/Folders.h"
#include "platform/RemovableDrives.h"
#include "signal/TRawFileSignal.h"

namespace zazudi::fuzz {
namespace fs = std::filesystem;

namespace {

// Every input writes, syncs and reads its files: in memory (/dev/shm where there is one), a sync
// costs nothing and a run by hand is as fast as CI's, whatever TMPDIR says.
fs::path makeScratchFolder() {
    std::error_code error;
    const fs::path base = fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "zazudi-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

fs::path scratchRoot;

// Removes everything the folder holds but the entry keep.
void emptyFolder(const fs::path& folder, const fs::path& keep = {}) {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.path() != keep) fs::remove_all(entry.path());
    }
}

void removeScratch() {
    std::error_code ignored;
    fs::remove_all(scratchRoot, ignored);
}

} // namespace

Scratch& Scratch::get() {
    static Scratch scratch;
    return scratch;
}

Scratch::Scratch() : root_(makeScratchFolder()) {
    scratchRoot = root_;
    std::atexit(removeScratch);
    platform::setFolders(std::make_shared<platform::RootedFolders>(root_ / "product", root_ / "program"));
    platform::setRemovableDrives(std::make_shared<platform::FixedRemovableDrives>(std::vector{driveFolder()}));
    fs::create_directories(dataFolder());
    fs::create_directories(driveFolder());
}

fs::path Scratch::dataFolder() const { return platform::dataFolder(); }

fs::path Scratch::driveFolder() const { return root_ / "drive"; }

void Scratch::reset() {
    // Emptied in place: removing and making the folders again costs more than most inputs.
    const fs::path dataParents = dataFolder().parent_path().parent_path();
    emptyFolder(root_ / "product", dataParents);
    emptyFolder(dataFolder());
    emptyFolder(driveFolder());
}

std::string_view bytesOf(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

void writeFile(const fs::path& file, std::string_view bytes) {
    fs::create_directories(file.parent_path());
    platform::BinaryFile out(file, platform::BinaryFile::Mode::CreateOrTruncate);
    out.writeAt(0, bytes.data(), bytes.size());
    out.close();
}

std::string readFile(const fs::path& file) { return platform::readWholeFile(file); }

std::map<std::string, std::string> folderContent(const fs::path& folder) {
    std::map<std::string, std::string> content;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file()) content[entry.path().filename().string()] = readFile(entry.path());
    }
    return content;
}

void restoreFolder(const fs::path& folder, const std::map<std::string, std::string>& content) {
    restoreFolder(folder, content, folderContent(folder));
}

void restoreFolder(const fs::path& folder, const std::map<std::string, std::string>& content,
                   const std::map<std::string, std::string>& now) {
    for (const auto& [name, bytes] : now) {
        if (!content.contains(name)) fs::remove(folder / name);
    }
    for (const auto& [name, bytes] : content) {
        const auto found = now.find(name);
        if (found == now.end() || found->second != bytes) writeFile(folder / name, bytes);
    }
}

void fail(std::string_view what) {
    std::fprintf(stderr, "broken promise: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

void checkKeptAside(const fs::path& folder, std::string_view name, std::string_view bytes) {
    const fs::path keptAs = folder / (std::string(name) + ".bad");
    check(fs::exists(keptAs), "the damaged file was not kept aside");
    check(readFile(keptAs) == bytes, "the file kept aside is not the damaged file whole");
}

signal::TSignal& recording(int channels) {
    using Signal = signal::TRawFileSignal<signed char>;
    static std::unique_ptr<Signal> recordings[signal::TSignal::kMaxChannels];
    std::unique_ptr<Signal>& made = recordings[channels - 1];
    if (!made) {
        const fs::path file = Scratch::get().root() / ("recording" + std::to_string(channels) + ".ecg");
        made = std::make_unique<Signal>(file, channels, 250, 4096, Signal::kCreate);
        const std::vector<signed char> frames(static_cast<std::size_t>(channels) * Signal::kBlockSize, 0);
        made->appendInterleaved(frames.data(), static_cast<int>(frames.size()));
    }
    return *made;
}

void assignBasicLabels() {
    static const char* const labels[] = {"N", "V", "F", "S", "P", "U"};
    beats::BasicTypeLabels table;
    for (int code = 0; code < beats::BasicTypeLabels::typeCount; ++code) table.assign(code, labels[code]);
    beats::BasicTypeLabels::shared() = table;
}

} // namespace zazudi::fuzz

// AddressSanitizer keeps 256 MB of freed memory aside by default, so that nearly every allocation of
// an input lands on pages the kernel must map afresh: the targets that start a database spent half
// their time in page faults. 16 MB still holds what most inputs free, so a use after free within
// an input is still found. Options given in ASAN_OPTIONS win over these.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }
