// The output area's scroll bar shows a kept picture while its look stays:
// that picture must be what a plain scroll bar paints in the same state.
#include <QCursor>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>

#include "ui/cached_scroll_bar.h"

namespace {

// A cached and a plain bar of the output area's size side by side, always
// set to the same state.
struct TBars {
    QWidget Host;
    TCachedScrollBar Cached{Qt::Vertical, &Host};
    QScrollBar Plain{Qt::Vertical, &Host};
    // The output area's bar is 663 pixels high; a shorter one fits on the
    // screen scaled by 2 for grabbing it from there.
    explicit TBars(int height = 663)
    {
        // Away from the pointer, which hovering would give the bars another look.
        QCursor::setPos(0, 0);
        Host.setGeometry(200, 20, 80, height + 10);
        Cached.setGeometry(20, 0, 15, height);
        Plain.setGeometry(50, 0, 15, height);
        Host.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&Host));
    }
    void Set(int maximum, int value, int pageStep)
    {
        for (QScrollBar* bar : {static_cast<QScrollBar*>(&Cached), &Plain}) {
            bar->setPageStep(pageStep);
            bar->setRange(0, maximum);
            bar->setValue(value);
        }
    }
    bool Alike() { return Cached.grab().toImage() == Plain.grab().toImage(); }
    // What the window holds for the cached bar is a fresh picture of it.
    bool ScreenShowsIt()
    {
        QCoreApplication::processEvents();
        const qreal ratio = Host.devicePixelRatioF();
        const QImage screen = Host.screen()->grabWindow(Host.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const QRect at((QPointF(Cached.pos()) * ratio).toPoint(), (QSizeF(Cached.size()) * ratio).toSize());
        return screen.copy(at) == Cached.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
};

TEST(CachedScrollBar, ShowsWhatAPlainScrollBarPaints)
{
    TBars bars;
    std::string first;
    int unlike = 0;
    const auto check = [&](const std::string& state) {
        if (bars.Alike()) return;
        if (unlike++ == 0) first = state;
    };
    // A log growing a line at a time, its end in view; then the view moved
    // through a long log; then ranges as a full run leaves them.
    for (int maximum = 0; maximum <= 1100; ++maximum) {
        bars.Set(maximum, maximum, 47);
        check("end of " + std::to_string(maximum));
    }
    for (int value = 0; value <= 963; value += 3) {
        bars.Set(963, value, 47);
        check("at " + std::to_string(value) + " of 963");
    }
    for (const int pageStep : {1, 10, 47, 500, 2000}) {
        bars.Set(963, 963, pageStep);
        check("page " + std::to_string(pageStep));
    }
    bars.Cached.setEnabled(false);
    bars.Plain.setEnabled(false);
    check("disabled");
    bars.Cached.setEnabled(true);
    bars.Plain.setEnabled(true);
    check("enabled again");
    // A log that starts over comes back to the bar with nothing to scroll,
    // whose picture is kept apart: shown again only in its own state.
    for (const bool enabled : {true, false, true}) {
        bars.Cached.setEnabled(enabled);
        bars.Plain.setEnabled(enabled);
        for (const int maximum : {0, 600, 0}) {
            for (const int pageStep : {47, 2000}) {
                bars.Set(maximum, maximum, pageStep);
                check("over again to " + std::to_string(maximum) + (enabled ? "" : ", disabled") + ", page " +
                      std::to_string(pageStep));
            }
        }
    }
    EXPECT_EQ(unlike, 0) << "first at " << first;
}

TEST(CachedScrollBar, TheWindowShowsEachNewStateAndThePressedLook)
{
    TBars bars(400);
    for (const auto& [maximum, value] : {std::pair{0, 0}, {100, 100}, {100, 0}, {963, 963}, {964, 964}, {963, 500}}) {
        bars.Set(maximum, value, 47);
        EXPECT_TRUE(bars.ScreenShowsIt()) << maximum << " " << value;
    }
    // Pressed on the slider, each bar in turn shows the pressed look, and
    // the plain look again once released.
    bars.Set(963, 500, 47);
    QStyleOptionSlider option;
    option.initFrom(&bars.Plain);
    option.orientation = Qt::Vertical;
    option.minimum = 0;
    option.maximum = 963;
    option.sliderPosition = option.sliderValue = 500;
    option.pageStep = 47;
    option.singleStep = 1;
    const QRect slider = bars.Plain.style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, &bars.Plain);
    QImage pressed[2], released[2];
    int i = 0;
    for (QScrollBar* bar : {&bars.Plain, static_cast<QScrollBar*>(&bars.Cached)}) {
        QTest::mousePress(bar, Qt::LeftButton, {}, slider.center());
        pressed[i] = bar->grab().toImage();
        QTest::mouseRelease(bar, Qt::LeftButton, {}, slider.center());
        QTest::mouseMove(&bars.Host, QPoint(5, 405));  // away from both
        QCoreApplication::processEvents();
        released[i] = bar->grab().toImage();
        ++i;
    }
    EXPECT_EQ(pressed[0], pressed[1]);
    EXPECT_NE(pressed[0], released[0]);
    EXPECT_EQ(released[0], released[1]);
    EXPECT_TRUE(bars.ScreenShowsIt());
}

}  // namespace
