/*
 * Takes a snapshot of the output folder on construction and measures later changes against it when
 * the run has to be undone. The snapshot tells the cases apart: created_ is set when the folder
 * was missing, and rights_ only when a folder was there. With rights_ empty, the check and the
 * notices have nothing to say. Both keep and takeBack set kept_, so the undoing happens at most
 * once, in the destructor if neither was called.
 */
#include "OutputFolder.h"

#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "platform/Numbers.h"
#include "platform/Translator.h"
#include "platform/ZazudiError.h"

namespace zazudi::tools {
namespace {

namespace fs = std::filesystem;

// The index file that every study database holds.
constexpr const char* kStudyIndex = "STUDIES";
// The rights of a data folder (it holds patient data).
constexpr fs::perms kOwnerOnly = fs::perms::owner_all;

std::string octal(fs::perms rights) { return platform::formatC("%04o", static_cast<unsigned>(rights)); }

} // namespace

// The path is made absolute at once, so a later change of working directory cannot redirect the
// removal.
OutputFolder::OutputFolder(const fs::path& folder) : folder_(fs::absolute(folder).lexically_normal()) {
    std::error_code error;
    if (!fs::exists(folder_, error)) {
        created_ = folder_;
        // Climbs to the outermost missing folder: for /data/a/b with only /data present, created_
        // ends as /data/a.
        for (fs::path parent = folder_.parent_path(); !parent.empty() && !fs::exists(parent, error);
             parent = parent.parent_path()) {
            created_ = parent;
            // The root is its own parent, so the climb would not end there by itself.
            if (parent == parent.parent_path()) break;
        }
        return;
    }
    if (!fs::is_directory(folder_, error)) return;
    heldDatabase_ = fs::exists(folder_ / kStudyIndex, error);
    rights_ = fs::status(folder_, error).permissions();
    for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
        entries_.insert(it->path().filename().string());
    }
}

OutputFolder::~OutputFolder() {
    if (!kept_) takeBack();
}

void OutputFolder::checkWritable() const {
    if (!rights_) return;
    const bool ownerWrites = (*rights_ & fs::perms::owner_write) != fs::perms::none;
    // The owner's write bit is tested apart because access grants root writing whatever the bits
    // say; a folder with rights 0555 is refused for root too.
    if (!ownerWrites || ::access(folder_.c_str(), W_OK | X_OK) != 0) {
        throw platform::ZazudiError(platform::tr("la carpeta de salida es de solo lectura"),
                                    folder_.string() + ": " + octal(*rights_));
    }
}

std::vector<std::string> OutputFolder::notices() const {
    std::vector<std::string> notices;
    if (!rights_) return notices;
    if (!heldDatabase_ && !entries_.empty()) {
        notices.push_back(platform::trWith(
            "%s contiene otros archivos: se empieza en ella una base de datos de estudios nueva, junto a ellos",
            {folder_.string()}));
    }
    if (*rights_ != kOwnerOnly) {
        notices.push_back(platform::trWith(
            "%s: los permisos de la carpeta pasan de %s a 0700, solo el propietario, porque guarda datos de pacientes",
            {folder_.string(), octal(*rights_)}));
    }
    return notices;
}

bool OutputFolder::takeBack() {
    if (kept_) return false;
    // Set before the removal, so that the destructor does not try again after a failure.
    kept_ = true;
    std::error_code ignored;
    if (!created_.empty()) return fs::remove_all(created_, ignored) > 0;
    if (heldDatabase_ || !rights_) return false;
    std::vector<fs::path> added;
    for (fs::directory_iterator it(folder_, ignored), end; !ignored && it != end; it.increment(ignored)) {
        // Entries are compared by their name at the top level only, so changes inside a subfolder
        // that was already there are not undone. They are gathered first because removing during
        // the walk could disturb it.
        if (!entries_.contains(it->path().filename().string())) added.push_back(it->path());
    }
    for (const fs::path& entry : added) fs::remove_all(entry, ignored);
    fs::permissions(folder_, *rights_, fs::perm_options::replace, ignored);
    return !added.empty();
}

} // namespace zazudi::tools
