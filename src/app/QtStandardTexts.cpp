/*
 * Swaps the application's single Qt translator, which is held in a function-local static between
 * calls. The old one is taken out first, so both English and a failed load end with none
 * installed.
 */
#include "app/QtStandardTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

namespace zazudi::app {

bool useQtStandardTexts(const std::string& language) {
    static std::unique_ptr<QTranslator> installed;
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    const QLocale locale(QString::fromStdString(language));
    if (locale.language() == QLocale::English) return true;
    // The locale's own search: "pt" finds qtbase_pt_BR, the one Portuguese catalogue Debian has.
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    // Ownership is kept here because installTranslator does not take it; the translator must
    // outlive its use.
    installed = std::move(translator);
    QCoreApplication::installTranslator(installed.get());
    return true;
}

} // namespace zazudi::app
