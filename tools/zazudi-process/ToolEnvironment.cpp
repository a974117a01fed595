#include "ToolEnvironment.h"

#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include "beats/BasicTypeLabels.h"
#include "beats/TBeatClassification.h"
#include "log/Traza.h"
#include "platform/FileIO.h"
#include "platform/RemovableDrives.h"
#include "platform/Translator.h"
#include "platform/ZazudiError.h"

namespace zazudi::tools {
namespace {

namespace fs = std::filesystem;

// The workstation's folders, but for the study database, which the data folder given replaces: the
// database folder below the common application data is a link to it.
class ToolFolders : public platform::FolderResolver {
public:
    explicit ToolFolders(fs::path workFolder) : work_(std::move(workFolder)) {}
    fs::path commonAppData() const override { return work_ / "share"; }
    fs::path userConfig() const override { return work_ / "config"; }
    fs::path userRuntime() const override { return work_ / "run"; }
    fs::path programFolder() const override { return platform::EnvironmentFolders().programFolder(); }

private:
    fs::path work_;
};

fs::path makeWorkFolder() {
    std::string pattern = (fs::temp_directory_path() / "zazudi-process-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw platform::ZazudiError("error creating file", pattern);
    return pattern;
}

} // namespace

ToolEnvironment::ToolEnvironment(const fs::path& dataFolder) : workFolder_(makeWorkFolder()) {
    const fs::path data = fs::absolute(dataFolder).lexically_normal();
    platform::createPrivateFolder(data);
    platform::setFolders(std::make_shared<ToolFolders>(workFolder_));
    const fs::path link = platform::dataFolder();
    fs::create_directories(link.parent_path());
    fs::create_directory_symlink(data, link);
    platform::createPrivateFolder(platform::logFolder());
    log::initApplicationLog();

    beats::BasicTypeLabels::shared() = beats::BasicTypeLabels::fromCatalogue();
    beats::TBeatClassification::rrUndeterminedLabel = platform::tr("RR indeterminado");
    beats::TBeatClassification::rrPrematureLabel = platform::tr("RR prematuro");
    beats::TBeatClassification::rrCompensatoryLabel = platform::tr("RR compensatorio");
    beats::TBeatClassification::rrNormalLabel = platform::tr("RR normal");
}

ToolEnvironment::~ToolEnvironment() {
    std::error_code ignored;
    fs::remove_all(workFolder_, ignored);
}

void ToolEnvironment::useCardFolder(const fs::path& cardFolder) const {
    platform::setRemovableDrives(
        std::make_shared<platform::FixedRemovableDrives>(std::vector<fs::path>{fs::absolute(cardFolder)}));
}

} // namespace zazudi::tools
