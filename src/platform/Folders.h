#pragma once

#include <filesystem>
#include <memory>

// Where the workstation keeps its files. One resolver for the whole process; tests install one that
// puts everything under their own temporary folder. No folder ever falls back to a relative path.
namespace zazudi::platform {

class FolderResolver {
public:
    virtual ~FolderResolver() = default;
    // The Windows "common application data" folder: $XDG_DATA_HOME, else ~/.local/share.
    virtual std::filesystem::path commonAppData() const = 0;
    // The current user's settings (the registry file): $XDG_CONFIG_HOME, else ~/.config.
    virtual std::filesystem::path userConfig() const = 0;
    // Per-session runtime files (the single-instance lock): $XDG_RUNTIME_DIR, else a private folder
    // below the user's settings.
    virtual std::filesystem::path userRuntime() const = 0;
    // The executable's own folder.
    virtual std::filesystem::path programFolder() const = 0;
    // The folder of the program's read-only files: the catalogues ("locale") and the colour dialog's
    // recording ("DemoColores"). An installed program keeps them in "../share/quenalt-zazudi" from
    // its folder; in the build tree they lie beside the program.
    virtual std::filesystem::path resourceFolder() const;
    // The study database: "Tobris/QuenaltZazudi" below the common application data folder.
    virtual std::filesystem::path dataFolder() const;
};

// The resolver of the environment; throws a ZazudiError when neither the XDG variable nor HOME
// gives an absolute folder.
class EnvironmentFolders : public FolderResolver {
public:
    std::filesystem::path commonAppData() const override;
    std::filesystem::path userConfig() const override;
    std::filesystem::path userRuntime() const override;
    std::filesystem::path programFolder() const override;
};

// Every folder below one root; the program folder is given apart (where the catalogues are built).
class RootedFolders : public FolderResolver {
public:
    RootedFolders(std::filesystem::path root, std::filesystem::path programFolder);
    std::filesystem::path commonAppData() const override;
    std::filesystem::path userConfig() const override;
    std::filesystem::path userRuntime() const override;
    std::filesystem::path programFolder() const override;

private:
    std::filesystem::path root_;
    std::filesystem::path programFolder_;
};

const FolderResolver& folders();
// Replaces the process's resolver; returns the previous one.
std::shared_ptr<const FolderResolver> setFolders(std::shared_ptr<const FolderResolver> resolver);

// The study database's folder, as the resolver gives it.
std::filesystem::path dataFolder();
// "Tobris/QuenaltZazudi/Traza": the default of the application log.
std::filesystem::path logFolder();

} // namespace zazudi::platform
