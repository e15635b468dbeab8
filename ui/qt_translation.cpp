#include "ui/qt_translation.h"

namespace {

// Qt 6 asks for the texts of its standard buttons ("Yes", "Cancel", …) under
// the context QPlatformTheme; Slovak catalogues made for Qt 5 (Debian's 6.4
// included) hold them under QDialogButtonBox. Looked up there too, every
// standard button of the program speaks Slovak.
class TQtCatalogue final : public QTranslator {
public:
    using QTranslator::QTranslator;
    QString translate(const char* context, const char* sourceText, const char* disambiguation, int n) const override
    {
        QString text = QTranslator::translate(context, sourceText, disambiguation, n);
        if (text.isEmpty() && qstrcmp(context, "QPlatformTheme") == 0)
            text = QTranslator::translate("QDialogButtonBox", sourceText, disambiguation, n);
        return text;
    }
};

}  // namespace

QTranslator* InstallQtTranslation(QCoreApplication& application, const QString& directory)
{
    auto* translator = new TQtCatalogue(&application);
    if (translator->load(QStringLiteral("qtbase_sk"), directory) && application.installTranslator(translator))
        return translator;
    delete translator;
    return nullptr;
}
