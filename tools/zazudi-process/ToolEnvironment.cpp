/*
 * Points the platform layer at the folders of one run and fills in the beat label texts, all of it
 * process-wide state that later code reads. The constructor installs the folder resolver and the
 * labels; startLog then asks that resolver for the folders it makes, so the two must run in this
 * order. useCardFolder is needed only when the input is a card.
 */
#include "ToolEnvironment.h"

#include <string>
#include <vector>

#include "beats/BasicTypeLabels.h"
#include "beats/TBeatClassification.h"
#include "log/Traza.h"
#include "platform/FileIO.h"
#include "platform/Folders.h"
#include "platform/RemovableDrives.h"
#include "platform/Translator.h"

namespace zazudi::tools {
namespace {

namespace fs = std::filesystem;

// The workstation's folders below the work folder, but for the study database: the data folder
// given, so that every message names it and no path of the work folder.
class ToolFolders : public platform::FolderResolver {
public:
    ToolFolders(fs::path workFolder, fs::path dataFolder) : work_(std::move(workFolder)), data_(std::move(dataFolder)) {}
    fs::path commonAppData() const override { return work_ / "share"; }
    fs::path userConfig() const override { return work_ / "config"; }
    fs::path userRuntime() const override { return work_ / "run"; }
    // The one folder that is not redirected: it stays where the real environment has it.
    fs::path programFolder() const override { return platform::EnvironmentFolders().programFolder(); }
    fs::path dataFolder() const override { return data_; }

private:
    fs::path work_;
    fs::path data_;
};

} // namespace

ToolEnvironment::ToolEnvironment(const fs::path& workFolder, const fs::path& dataFolder) {
    // Made absolute so that a later change of the current directory cannot move it: from /home/a,
    // "out/../data" becomes "/home/a/data".
    platform::setFolders(std::make_shared<ToolFolders>(workFolder, fs::absolute(dataFolder).lexically_normal()));
    beats::BasicTypeLabels::shared() = beats::BasicTypeLabels::fromCatalogue();
    // These texts are translated once, here, so the language must be set before the constructor
    // runs.
    beats::TBeatClassification::rrUndeterminedLabel = platform::tr("RR indeterminado");
    beats::TBeatClassification::rrPrematureLabel = platform::tr("RR prematuro");
    beats::TBeatClassification::rrCompensatoryLabel = platform::tr("RR compensatorio");
    beats::TBeatClassification::rrNormalLabel = platform::tr("RR normal");
}

void ToolEnvironment::startLog() const {
    platform::createPrivateFolder(platform::dataFolder());
    platform::createPrivateFolder(platform::logFolder());
    log::initApplicationLog();
}

void ToolEnvironment::useCardFolder(const fs::path& cardFolder) const {
    platform::setRemovableDrives(
        std::make_shared<platform::FixedRemovableDrives>(std::vector<fs::path>{fs::absolute(cardFolder)}));
}

} // namespace zazudi::tools
