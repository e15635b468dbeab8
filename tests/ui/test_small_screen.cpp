// The window on a screen smaller than its 1400 x 803 client area (CTest runs
// these on an offscreen screen of 1366 x 768): it opens within the screen,
// scrolls, and every control can be scrolled into view and used with the
// mouse. On a larger screen nothing here would be checked, so they fail.
#include <QScreen>
#include <QScrollBar>

#include "form_fixture.h"

namespace {

class SmallScreen : public FormTest {
protected:
    void SetUp() override
    {
        const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
        ASSERT_TRUE(free.width() < 1400 || free.height() < 803)
            << "the screen's free area, " << free.width() << " x " << free.height()
            << ", is not smaller than the window: run these on the small offscreen screen (QT_QPA_PLATFORM="
            << "offscreen:configfile=tests/offscreen_1366x768.json, as CTest does)";
        FormTest::SetUp();
    }

    // A click where the pointer is, routed by the window as real input is.
    void ClickInView(QWidget* control)
    {
        Form->ensureWidgetVisible(control);
        Settle();
        const QPoint centre = control->mapTo(Form.get(), control->rect().center());
        ASSERT_TRUE(Form->viewport()->geometry().contains(centre)) << control->objectName().toStdString();
        ASSERT_EQ(Form->childAt(centre), control) << control->objectName().toStdString();
        QTest::mouseClick(Form->windowHandle(), Qt::LeftButton, {}, centre);
        Settle();
    }
};

TEST_F(SmallScreen, TheWindowFitsTheScreenAndScrolls)
{
    const QRect free = Form->screen()->availableGeometry();
    EXPECT_TRUE(free.contains(Form->frameGeometry())) << "window at " << Form->frameGeometry().x() << ","
                                                       << Form->frameGeometry().y();
    EXPECT_TRUE(Form->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(Form->verticalScrollBar()->isVisible());
    // The far corner of the output area can be brought into view.
    Form->horizontalScrollBar()->setValue(Form->horizontalScrollBar()->maximum());
    Form->verticalScrollBar()->setValue(Form->verticalScrollBar()->maximum());
    Settle();
    const QPoint corner = Memo1->mapTo(Form->viewport(), Memo1->rect().bottomRight());
    EXPECT_TRUE(Form->viewport()->rect().contains(corner));
}

TEST_F(SmallScreen, EveryButtonCanBeScrolledToAndClicked)
{
    ClickInView(Button3);
    EXPECT_EQ(LineBreaks(Log()), 11);  // Krokuj: the first point
    ClickInView(Button1);
    EXPECT_EQ(LineBreaks(Log()), 510);  // Vykresli
    ClickInView(Button4);
    EXPECT_EQ(LineBreaks(Log()), 6);  // Pomoc
    ClickInView(Chart4);
    EXPECT_EQ(QApplication::focusWidget(), Chart4);
    ClickInView(Edit2);
    EXPECT_EQ(QApplication::focusWidget(), Edit2);
    EXPECT_TRUE(Errors.Shown.empty());
    EXPECT_TRUE(Messages.Shown.empty());
}

}  // namespace
