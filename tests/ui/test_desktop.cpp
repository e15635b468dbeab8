// What main() brings to the desktop: the icon at every size and Qt's own
// texts in Slovak, with a silent fallback when the translation is absent.
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "ui/app_icon.h"
#include "ui/qt_translation.h"

namespace {

TEST(AppIcon, HasEveryLauncherSizeDrawnAtThatSize)
{
    const QIcon icon = AppIcon();
    ASSERT_FALSE(icon.isNull());
    const QList<QSize> available = icon.availableSizes();
    for (int side : {16, 24, 32, 48, 64, 128, 256}) {
        const QSize size(side, side);
        EXPECT_TRUE(available.contains(size)) << side << " px is missing";
        // Drawn from its own file, not scaled from another size: the M's
        // white strokes and the black square both show at every size.
        const QImage image = icon.pixmap(size).toImage();
        EXPECT_EQ(image.size(), size);
        EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::black)) << side;
        EXPECT_EQ(image.pixelColor(side * 7 / 32, side / 2), QColor(Qt::white)) << side;
    }
}

// The texts of a field's context menu, without separators and shortcuts.
std::vector<std::string> ContextMenuTexts()
{
    QLineEdit field(QStringLiteral("1,5"));
    const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    std::vector<std::string> texts;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator()) texts.push_back(action->text().section(QLatin1Char('\t'), 0, 0).toStdString());
    return texts;
}

TEST(QtTranslation, FieldContextMenuIsInSlovak)
{
    const std::unique_ptr<QTranslator> translator(InstallQtTranslation(*qApp));
    ASSERT_NE(translator, nullptr) << "qtbase_sk is not installed (Debian: qt6-translations-l10n)";
    EXPECT_EQ(ContextMenuTexts(), (std::vector<std::string>{"&Späť", "Zn&ovu", "Vys&trihnúť", "&Kopírovať",
                                                            "V&ložiť", "Odstrániť", "Vybrať všetko"}));
}

// Qt 6 names its standard buttons under another context than the Slovak
// catalogue holds them in; both are looked up.
TEST(QtTranslation, StandardButtonsAreInSlovak)
{
    const std::unique_ptr<QTranslator> translator(InstallQtTranslation(*qApp));
    ASSERT_NE(translator, nullptr) << "qtbase_sk is not installed (Debian: qt6-translations-l10n)";
    QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove(u'&'), QString::fromUtf8("Áno"));
    EXPECT_EQ(box.button(QMessageBox::No)->text().remove(u'&'), QStringLiteral("Nie"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text().remove(u'&'), QString::fromUtf8("Zrušiť"));
}

TEST(QtTranslation, AbsentCatalogueLeavesQtInEnglish)
{
    const QTemporaryDir empty;
    EXPECT_EQ(InstallQtTranslation(*qApp, empty.path()), nullptr);
    EXPECT_EQ(ContextMenuTexts(), (std::vector<std::string>{"&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "Delete",
                                                            "Select All"}));
}

}  // namespace
