/*
 * Carries out libzip's write commands on a temporary file that takes the target's place only at
 * the commit. callback hands each command to the Output it gets as state, command turns a thrown
 * ZazudiError into libzip's -1 with a stored error, and run does the work. BEGIN_WRITE must come
 * first, since it creates the file that writes, seeks and the commit use. FREE deletes the object,
 * and with it a temporary file that is still pending.
 */
#include "database/ZipOutputFile.h"

#include <zip.h>

#include <cerrno>
#include <optional>
#include <random>

#include "platform/FileIO.h"
#include "platform/ZazudiError.h"

namespace zazudi::database {
namespace {

// Names tried before the folder is taken to refuse every new file.
constexpr int kNameAttempts = 100;

class Output {
public:
    Output(std::filesystem::path target, TemporarySuffixes suffixes)
        : target_(std::move(target)), suffixes_(std::move(suffixes)) {
        zip_error_init(&error_);
    }
    ~Output() {
        discard();
        zip_error_fini(&error_);
    }
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    zip_int64_t command(void* data, zip_uint64_t length, zip_source_cmd_t command) {
        try {
            return run(data, length, command);
        } catch (const platform::ZazudiError&) {
            // libzip is C code, which an exception must not cross. It sees the -1 and fetches the
            // stored error with ZIP_SOURCE_ERROR.
            return fail(command == ZIP_SOURCE_BEGIN_WRITE ? ZIP_ER_TMPOPEN : ZIP_ER_WRITE, EIO);
        }
    }

private:
    zip_int64_t run(void* data, zip_uint64_t length, zip_source_cmd_t command) {
        switch (command) {
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(
                ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_SUPPORTS, ZIP_SOURCE_BEGIN_WRITE, ZIP_SOURCE_COMMIT_WRITE,
                ZIP_SOURCE_ROLLBACK_WRITE, ZIP_SOURCE_WRITE, ZIP_SOURCE_SEEK_WRITE, ZIP_SOURCE_TELL_WRITE,
                ZIP_SOURCE_REMOVE, -1);
        case ZIP_SOURCE_STAT:
            // The archive is always made anew: libzip reads nothing of an existing one.
            return fail(ZIP_ER_READ, ENOENT);
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&error_, data, length);
        case ZIP_SOURCE_BEGIN_WRITE:
            createTemporary();
            position_ = 0;
            return 0;
        case ZIP_SOURCE_WRITE:
            file_->writeAt(position_, data, length);
            position_ += length;
            return static_cast<zip_int64_t>(length);
        case ZIP_SOURCE_SEEK_WRITE: {
            // The offset may count from the start, the current position or the end: in a file of
            // 250 bytes, -22 from the end gives 228. On a bad offset libzip's helper has already
            // filled error_, so -1 is returned without fail().
            const zip_int64_t position = zip_source_seek_compute_offset(position_, file_->size(), data, length, &error_);
            if (position < 0) return -1;
            position_ = static_cast<std::uint64_t>(position);
            return 0;
        }
        case ZIP_SOURCE_TELL_WRITE:
            return static_cast<zip_int64_t>(position_);
        case ZIP_SOURCE_COMMIT_WRITE:
            // The data must reach the disk before the rename, or a crash could leave the target's
            // name on an incomplete file. pending_ is cleared last: if a step throws, discard()
            // still removes the temporary file.
            file_->sync();
            file_->close();
            file_.reset();
            platform::renameFile(temporary_, target_);
            pending_ = false;
            return 0;
        case ZIP_SOURCE_ROLLBACK_WRITE:
            discard();
            return 0;
        case ZIP_SOURCE_REMOVE: {
            std::error_code ignored;
            std::filesystem::remove(target_, ignored);
            return 0;
        }
        case ZIP_SOURCE_FREE:
            // No member may be touched after this; run and command only pass the 0 on.
            delete this;
            return 0;
        default:
            return fail(ZIP_ER_OPNOTSUPP, 0);
        }
    }

    // O_EXCL: an existing name, a symbolic link included, is refused, never opened.
    void createTemporary() {
        // For the target "study.zip" and the suffix "42" this gives ".study.zip.tmp42". Being in
        // the target's own folder keeps the later rename within one file system.
        const std::string prefix = "." + target_.filename().string() + ".tmp";
        for (int attempt = 1;; ++attempt) {
            temporary_ = target_.parent_path() / (prefix + suffixes_());
            try {
                file_.emplace(temporary_, platform::BinaryFile::Mode::CreateExclusive);
                pending_ = true;
                return;
            } catch (const platform::ZazudiError&) {
                std::error_code ignored;
                // Another suffix helps only when the name is taken. symlink_status does not follow
                // links, so a dangling link counts as taken too. If nothing has the name, the
                // folder itself refuses the file and the error goes up at once, as it does after
                // the last attempt.
                const bool taken = std::filesystem::symlink_status(temporary_, ignored).type() !=
                                   std::filesystem::file_type::not_found;
                if (!taken || attempt == kNameAttempts) throw;
            }
        }
    }

    zip_int64_t fail(int zipError, int systemError) {
        zip_error_set(&error_, zipError, systemError);
        return -1;
    }

    // Closes the file before removing it. Clearing pending_ makes a second call harmless, as when
    // a rollback is followed by the destructor.
    void discard() noexcept {
        file_.reset();
        if (!pending_) return;
        pending_ = false;
        std::error_code ignored;
        std::filesystem::remove(temporary_, ignored);
    }

    std::filesystem::path target_;
    TemporarySuffixes suffixes_;
    std::filesystem::path temporary_;
    std::optional<platform::BinaryFile> file_;
    bool pending_ = false;  // the temporary file exists and has not taken the target's place
    std::uint64_t position_ = 0;
    zip_error_t error_;
};

zip_int64_t callback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    return static_cast<Output*>(state)->command(data, length, command);
}

} // namespace

std::string randomTemporarySuffix() {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    return std::to_string(random() % 1000000000);
}

zip_source* makeZipOutputFile(const std::filesystem::path& target, zip_error* error, TemporarySuffixes suffixes) {
    auto* output = new Output(target, std::move(suffixes));
    zip_source* source = zip_source_function_create(callback, output, error);
    // Without a source no FREE command will ever come, so the state is deleted here; otherwise the
    // source owns it.
    if (!source) delete output;
    return source;
}

} // namespace zazudi::database
