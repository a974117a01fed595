#include "app/ApplicationStart.h"

#include <QIcon>
#include <QLocale>
#include <QStyleFactory>
#include <clocale>

#include "app/InterfaceLanguage.h"
#include "app/ProductArt.h"
#include "app/QtStandardTexts.h"
#include "app/TerminationSignals.h"
#include "app/VersionString.h"
#include "app/ZazudiApplication.h"
#include "components/Guarded.h"
#include "components/LocaleFormats.h"
#include "components/QtPrompts.h"
#include "database/TRawFileZazudiDatabase.h"
#include "log/Traza.h"
#include "platform/FormatSettings.h"
#include "platform/IUpdateChecker.h"
#include "platform/InstanceLock.h"
#include "platform/OfflineUpdateChecker.h"
#include "platform/Prompts.h"
#include "platform/Translator.h"

namespace zazudi::app {

namespace {

using log::modules::GUI;

std::shared_ptr<void> lockWorkstationInstance() {
    auto lock = std::make_shared<platform::InstanceLock>();
    if (lock->state() == platform::InstanceLock::State::HeldByOther) return nullptr;
    // A lock that cannot be taken at all (no runtime folder) must not keep the only copy out.
    if (!lock->held())
        log::Traza::getInstance().print(GUI, "Sin bloqueo de instancia: %s", lock->reason().c_str());
    return lock;
}

// The user's interface language where the settings name none; the settings are read once the
// database is open.
void useLanguage(const std::string& configured) {
    const std::string language = interfaceLanguage(configured, QLocale::system().language());
    platform::translator().setLanguage(language);
    if (!useQtStandardTexts(language))
        log::Traza::getInstance().print(GUI, "Sin textos de Qt para el idioma %s: sus dialogos quedan en ingles",
                                        language.c_str());
}

} // namespace

StartUpServices workstationServices() {
    StartUpServices services;
    services.lockInstance = lockWorkstationInstance;
    services.makeUpdateChecker = [] { return std::make_unique<platform::OfflineUpdateChecker>(); };
    services.openDatabase = [] { return std::make_unique<database::TRawFileZazudiDatabase>(); };
    services.makePrompts = [] { return std::make_shared<components::QtPrompts>(); };
    services.windows = windowTable();
    services.runLoop = [](QWidget& mainWindow) {
        mainWindow.showMaximized();
        QApplication::exec();
    };
    return services;
}

int runApplication(int& argc, char** argv, StartUpServices services) {
    log::initApplicationLog();
    log::Traza& traza = log::Traza::getInstance();
    traza.print(GUI, "Iniciando la aplicacion (Version: %s)", versionString("ProductVersion").c_str());
    // Without its catalogues the program still runs, in Spanish and with the beat types' keys for
    // labels, and nothing on the screen says why: the log names the folder it looked in.
    if (platform::translator().installedLanguages("default").empty())
        traza.print(GUI, "Sin catalogos de mensajes en %s", platform::translator().localeFolder().string().c_str());

    ZazudiApplication application(argc, argv);
    // The application object has switched the C library to the user's locale; every number the
    // program reads or writes in files, settings and the log is in the "C" form.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("Quenalt Zazudi"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setWindowIcon(QIcon(programIcon(64)));
    platform::setFormatSettings(components::formatSettingsOf(QLocale::system()));
    // Before any text: a second copy speaks the language the system chooses.
    useLanguage({});
    const platform::ScopedPrompts prompts(services.makePrompts());

    const std::shared_ptr<void> instance = services.lockInstance();
    if (!instance) {
        platform::prompts().message(platform::MessageKind::Information,
                                    platform::tr("Quenalt Zazudi ya se está ejecutando en este equipo."),
                                    platform::MessageButton::Ok, platform::MessageButton::Ok);
        return 0;
    }

    // The user named that folder for the log: nothing in it was touched, and the log went elsewhere.
    if (!traza.refusedFolder().empty()) {
        platform::prompts().message(
            platform::MessageKind::Warning,
            platform::trWith("La carpeta de la traza %s no se usa: guarda archivos que no son de la traza, o no es solo "
                             "suya. No se borró nada en ella ni se cambiaron sus permisos.\nLa traza se escribe en %s. "
                             "Para usar otra carpeta, indique una vacía.",
                             {traza.refusedFolder(), traza.configuration().folder}),
            platform::MessageButton::Ok, platform::MessageButton::Ok);
    }

    std::unique_ptr<platform::IUpdateChecker> updateChecker = services.makeUpdateChecker();
    try {
        platform::setUpUpdateChecker(*updateChecker);
    } catch (...) {
        traza.printDefault("Fallo al iniciar winsparkle");
    }

    // Every window and command needs the database: without it the user is told, and nothing else
    // starts.
    std::unique_ptr<database::TZazudiDatabase> database;
    components::guarded([&] {
        database = services.openDatabase();
        useLanguage(database->getConfigValue("language/application"));
    });
    StartWindows windows;
    if (database) {
        StartContext context{*database, *updateChecker, nullptr};
        const bool made = components::guarded([&] { windows.make(services.windows, context); });
        if (made && windows.mainWindow()) {
            QWidget& mainWindow = *windows.mainWindow();
            const TerminationSignals termination([&mainWindow] { mainWindow.close(); });
            components::guarded([&] { services.runLoop(mainWindow); });
        }
    }
    traza.print(GUI, "Finalizando la aplicacion");
    // The main window goes last, after every dialog; the database outlives them all.
    windows.destroy();
    database.reset();
    return 0;
}

} // namespace zazudi::app
