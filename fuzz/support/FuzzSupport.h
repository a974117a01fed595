#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "platform/ZazudiError.h"

namespace zazudi::signal {
class TSignal;
}

// What every fuzz target shares. A target writes the input where the product finds the file (a
// scratch folder of its own below $TMPDIR holds every folder the product resolves), runs the
// product's own code over it, and turns every broken promise into an abort, which libFuzzer reports
// with the input. The promise: bad input gets a clear error (a ZazudiError) and loses nothing.
namespace zazudi::fuzz {

class Scratch {
public:
    // Made on first use: the folders of the product (data, settings, runtime, program) below a new
    // folder, and one removable drive. The scratch folder is removed when the program ends normally.
    static Scratch& get();

    const std::filesystem::path& root() const noexcept { return root_; }
    // The study database's folder; exists after reset.
    std::filesystem::path dataFolder() const;
    // The root of the one removable drive the card search sees; exists after reset.
    std::filesystem::path driveFolder() const;

    // Empties every folder of the product, so that no input sees what an earlier one left.
    void reset();

private:
    Scratch();

    std::filesystem::path root_;
};

std::string_view bytesOf(const std::uint8_t* data, std::size_t size);

// Writes the bytes as the whole file, creating its folder.
void writeFile(const std::filesystem::path& file, std::string_view bytes);
std::string readFile(const std::filesystem::path& file);

// Every regular file of the folder (not below it) by name, with its bytes.
std::map<std::string, std::string> folderContent(const std::filesystem::path& folder);

// Makes the folder's files (not those below it) what folderContent gave, writing only what changed.
void restoreFolder(const std::filesystem::path& folder, const std::map<std::string, std::string>& content);
// The same from what the folder holds now, as folderContent gave it with nothing written since: a
// target whose checks read the folder last spares the next input reading it again.
void restoreFolder(const std::filesystem::path& folder, const std::map<std::string, std::string>& content,
                   const std::map<std::string, std::string>& now);

// A broken promise: printed and aborted, so that libFuzzer keeps the input.
[[noreturn]] void fail(std::string_view what);
inline void check(bool condition, std::string_view what) {
    if (!condition) fail(what);
}

// Runs the action; true when the product refused the input with its clear error. Any other
// exception escapes and ends the run as a crash.
template <typename Action>
bool refused(Action&& action) {
    try {
        action();
        return false;
    } catch (const platform::ZazudiError&) {
        return true;
    }
}

// The damaged file was kept aside whole: the folder holds a file "<name>.bad" with exactly the
// bytes the input gave. Fails otherwise.
void checkKeptAside(const std::filesystem::path& folder, std::string_view name, std::string_view bytes);

// A flat recording of the channel count (1 to 4) at 250 Hz, one block long, kept for the whole run
// outside the folders that reset empties: the signal the beat, class and event files belong to.
signal::TSignal& recording(int channels);

// The six basic beat labels the start-up assigns ("N", "V", "F", "S", "P", "U").
void assignBasicLabels();

} // namespace zazudi::fuzz
